#pragma once
// The file window "保存、打开系统": shows the progress of a timetable open or
// save and holds the password prompt of the XML reader. One instance for
// the program, created at its first use.

#include <QWidget>

#include "files/FileWindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zu {

class FileOption : public QWidget, public FileWindowView {
  Q_OBJECT
 public:
  static FileOption& Instance();

  // Opens a timetable file with the window shown modeless, owned by `owner`
  // (the main window); false when nothing was loaded (yet: the password
  // prompt may still load it).
  bool OpenSystem(const QString& FileName, QWidget* owner);
  // Saves the school under the name, the window shown without owner.
  bool SaveSystem(const QString& FileName);

  void Show() override;
  void SetCaption(const QString& text) override;
  void SetProgress(const QString& text) override;
  void ShowPasswordPrompt() override;
  void Close() override;

  QLabel* Label1;
  QLabel* Label2;
  QFrame* Picture1;
  QLabel* Label3;
  QLineEdit* Text1;
  QPushButton* Command1;
  QPushButton* Command2;

 private:
  FileOption();
  ~FileOption() override;
  void load();
  void setOwner(QWidget* owner);
  void Command1_Click();
  void Command2_Click();
};

}  // namespace zu
