#pragma once
// The pick-or-type box: a modal window with an editable list of choices.
// The answer of the last use stays in outStr.

#include <QDialog>
#include <QStringList>

#include "model/Frontend.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zu {

class InputForm : public QDialog {
  Q_OBJECT
 public:
  // Shows the box over `owner` and returns when it has closed; the answer
  // is then in outStr ("" after 取消 or the close box).
  static void ShowForm(QWidget* owner, const QString& iCaption, const QString& iSelectStr,
                       const QString& iDefault);
  static QString outStr;

  // The non-empty pieces of a "|"-joined list, in order.
  static QStringList Choices(const QString& iSelectStr);

  // The box while it is open (tests), else nullptr.
  static InputForm* Current();

  QLabel* Label1;
  QComboBox* Combo1;
  QPushButton* Command1;
  QPushButton* Command2;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;

 private:
  explicit InputForm(QWidget* owner);
  ~InputForm() override;
  static Tip hint_;
};

}  // namespace zu
