#pragma once
// The classic pane of a teacher, reached by "Ste" keys and by the teacher
// keys under classes and groups.

#include "views/BanKB.h"

namespace zu {

class TeaKB : public ClassicPane {
  Q_OBJECT
 public:
  TeaKB();
  // The teacher a key names; -1 when it names none.
  static qint16 TeacherOfczStr(const QString& key);
  void ReWrite() override;
};

}  // namespace zu
