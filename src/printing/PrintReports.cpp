// The change notices: not built yet; they say so rather than doing nothing.
#include "model/Frontend.h"
#include "printing/PrintKBClass.h"

namespace zu {
namespace {
void notYet() {
  UI().MessageBox(QStringLiteral("此功能尚未实现"), MsgButtons::Ok, MsgIcon::Information);
}
}  // namespace

void PrintKBClass::PrintKBchange() { notYet(); }

}  // namespace zu
