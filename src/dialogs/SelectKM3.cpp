/*
 * Shows the shared CoursePickerForm modally for a teacher and returns its class and course fields.
 */
#include "dialogs/SelectKM3.h"

#include "dialogs/SelectKM2.h"

namespace zu {

pickers::CourseCellChoice ShowSelectKM3(QWidget* owner, qint16 Ban, qint16 js, qint16 Tea,
                                        qint16 km) {
  CoursePickerForm f(owner, true, Ban, js, Tea, km);
  f.exec();
  return {f.Ban, f.km};
}

}  // namespace zu
