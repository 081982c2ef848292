// Fuzzes the reader of student.xml and the start-up steps that read it.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "comments/StudentFile.h"
#include "comments/VelmoState.h"

// Reads the bytes into the shared state's document, then runs the start-up steps in order; refused
// input ends the run at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  velmo::VelmoState& s = velmo::State();
  QString error;
  if (!velmo::ReadStudentFile(bytes, s.StudentDoc, &error)) return 0;
  bool click = false, autoChange = false;
  velmo::CountStart(&click, &autoChange);
  velmo::FillDefaults(QDate(2026, 1, 2));
  for (pugi::xml_node st : velmo::StudentsNode().children("student"))
    (void)velmo::TextOf(st.child("pingyu"));
  (void)velmo::DocumentBytes(s.StudentDoc);
  // The state outlives this call, so the document is emptied before the next input.
  s.StudentDoc.reset();
  return 0;
}
