#pragma once
// Asking for the path of an exam plan file.

#include <QString>

namespace zu {

inline const QString kSavePlanTitle = QStringLiteral("请输入要保存的监考表文件名...");
inline const QString kOpenPlanTitle = QStringLiteral("请选择要打开的监考表文件...");
inline const QString kPlanPattern = QStringLiteral("*.xml");
inline const QString kPlanDescription = QStringLiteral("监考表文件");

// The name with ".xml" appended unless it ends in ".xml" in any case.
QString WithXmlExtension(const QString& name);

// The save-kind file dialog (for opening too: the file need not exist),
// starting at the current path or the program's folder. Gives the chosen
// name with its extension, or the current path when cancelled.
QString ChoosePlanFile(const QString& current, const QString& title, const QString& pattern,
                       const QString& description);

}  // namespace zu
