/*
 * Fills an editor from the main window's current selection and, on submit, checks the text, posts
 * it to the comment server when an account is signed in, and writes the outcome into the shared
 * library document. The id being edited steers that path: 0 is a new comment, above 0 one with a
 * server number, below 0 one written while not signed in. When the category has a place in the
 * library, the main window's lists are then refilled, and the dialog closes.
 */
#include "comments/Form2.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "comments/CommentLibrary.h"
#include "comments/CommentServer.h"
#include "comments/CommentText.h"
#include "comments/Form1.h"
#include "comments/StudentFile.h"
#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"
#include "platform/TextConv.h"

namespace velmo {

const char* const kOfflineEditor =
    "你的网络或者用户名有问题，不能更新！这里写的评语只保存在本机的评语库中。";

Form2::Form2(Form1* main, const QString& act) : QDialog(main), Act(act), main_(main) {
  // Qt deletes the dialog once it closes, so it must be created with new, and no pointer to it may
  // be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* lay = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setStyleSheet(QStringLiteral("font-weight: bold; color: blue"));
  Label1->setTextFormat(Qt::PlainText);  // the account name comes from the server
  Combo1 = new QComboBox(this);
  Combo2 = new QComboBox(this);
  Combo3 = new QComboBox(this);
  for (QComboBox* c : {Combo1, Combo2, Combo3}) {
    c->setEditable(true);
    // Typed text stays in the edit field only; pressing Enter does not add it to the drop-down
    // entries.
    c->setInsertPolicy(QComboBox::NoInsert);
  }
  Text1 = new QPlainTextEdit(this);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label2 = new QLabel(
      QStringLiteral("   注意：您的修改将会影响到全国的所有用户，所以提交垃圾数据将被封号！"),
      this);
  Label2->setWordWrap(true);
  Label2->setStyleSheet(QStringLiteral("color: red"));
  Command1 = new QPushButton(QStringLiteral("提交"), this);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Label1, Combo1, Combo2, Combo3, Text1, Label2, Command1})
    lay->addWidget(w);
  resize(420, 320);
  connect(Command1, &QPushButton::clicked, this, [this] { Submit(); });

  // At most one notice appears, and a missing server setting takes precedence over a missing
  // account. The editor opens in either case.
  const VelmoState& s = State();
  if (!ServerConfigured())
    Message(ServerNotSetText(QStringLiteral("这里写的评语只保存在本机的评语库中。")));
  else if (s.UserName.isEmpty())
    Message(QString::fromUtf8(kOfflineEditor));
  for (int i = 0; i < main->Combo1->count(); ++i) Combo1->addItem(main->Combo1->itemText(i));
  Combo1->setEditText(main->Combo1->currentText());
  for (int i = 0; i < main->List2->count(); ++i) Combo2->addItem(main->List2->item(i)->text());
  Combo2->setEditText(main->List2->currentItem() ? main->List2->currentItem()->text() : QString());
  Combo3->addItems({QStringLiteral("好"), QStringLiteral("中"), QStringLiteral("差")});
  const QString grade = main->ActiveGradeCaption();
  // The caption 全 names no single grade, so the editor starts at 好 instead.
  Combo3->setEditText(grade == u"全" ? QStringLiteral("好") : grade);
  Label1->setText(QStringLiteral("ID:") + s.UserName);
  if (Act != u"edit") {
    setWindowTitle(QStringLiteral("在评语库新增一条评语"));
    EditPyID = 0;
  } else {
    setWindowTitle(QStringLiteral("修改评语库中的评语（ID=%1）").arg(main->DQPYID));
    Text1->setPlainText(ToWidgetText(main->Label3->text()));
    // The first character of the selected row replaces the grade taken from the button, so a row
    // starting with 中 gives 中 even under the 全 filter.
    if (main->List3->currentItem()) Combo3->setEditText(main->List3->currentItem()->text().left(1));
    EditPyID = main->DQPYID;
  }
  CentreOn(this, main);
}

void Form2::Submit() {
  // A call that arrives while a post is still running is dropped, so the same comment is not sent
  // twice.
  if (posting_) return;
  VelmoState& s = State();
  const QString trimmed = conv::Trim(FromWidgetText(Text1->toPlainText()));
  Text1->setPlainText(ToWidgetText(trimmed));
  if (trimmed.isEmpty()) {
    Message(QStringLiteral("您还没有写新评语呢，写好了再提交吧 ：）"));
    return;
  }
  // The library is an XML document, so text it cannot hold is stopped before anything is posted or
  // stored.
  if (!conv::XmlCanHold(trimmed)) {
    Message(QStringLiteral("评语中有不能保存的控制字符，请去掉后再提交。"));
    return;
  }
  const bool online = !s.UserName.isEmpty();
  // Without an account the local library is the only destination. If it cannot be kept, the dialog
  // stays open with the text still in the box.
  if (!online && !KeepLibraryLocally()) {
    Message(QStringLiteral("评语库文件无法读取，这里写的评语不能保存在本机。"));
    return;
  }
  const QString text = TidyCommentText(trimmed);
  Text1->setPlainText(ToWidgetText(text));

  NewPy py;
  py.userid = s.UserID;
  py.pyxz = Combo1->currentText();
  py.pylr = Combo2->currentText();
  py.pyhh = Combo3->currentText();
  py.pycontent = text;
  // A comment written while not signed in (an id below 0) is new to the
  // server.
  const bool local = EditPyID < 0;
  py.pyid = local ? qint16(0) : EditPyID;
  // Both a new comment and a local one need a number from the server. A comment with id -3 is
  // posted with pyid 0 and wants an id; one with id 57 is posted as 57 and does not.
  const bool wantsId = EditPyID == 0 || local;
  pugi::xml_document& lib = State().PyLibDoc;
  // Not signed in: the comment goes only into the library on this computer.
  qint16 newId = online ? qint16(0) : NextLocalCommentId(lib);
  bool haveId = !online;
  bool taken = false;  // by the server
  if (online) {
    // The box doubles as a status display from here on; the comment itself is already held in text
    // and py. The repaint is needed because the post starts before control returns to the event
    // loop.
    Text1->setPlainText(QStringLiteral("请暂侯，正在向服务器提交数据...."));
    Text1->repaint();
    posting_ = true;
    Command1->setEnabled(false);
    QString answer;
    const bool answered = PostNewPy(py, &answer);
    posting_ = false;
    Command1->setEnabled(true);
    if (answered) {
      Text1->setPlainText(ToWidgetText(answer));
      // A new comment needs the id the server gave it.
      if (const auto id = conv::ToInt16(answer); id && answer != u"Err" && wantsId) {
        newId = *id;
        haveId = true;
      }
      // A correction of a numbered comment succeeds with any answer but "Err"; the others also
      // need an answer that fits a qint16. For a new comment, "812" gives newId 812 and counts as
      // taken, while "ok" does not.
      taken = answer != u"Err" && (haveId || !wantsId);
      if (!taken) Message(QStringLiteral("服务器修改失败！"));
    } else {
      Message(QStringLiteral("网络连接失败！"));
    }
  }

  int c = CategoryIndex(lib, py.pylr);
  if (EditPyID == 0) {
    if (haveId) {
      c = CategoryForComment(lib, py.pylr);
      AppendComment(lib, c, {newId, text, py.pyhh, py.pyxz});
    }
  } else if (taken) {
    if (c >= 0) {
      // The entry is still stored under its old id, so the update has to come before the
      // renumbering. A local comment -3 is first updated as -3 and then becomes, say, 812.
      UpdateComment(lib, c, EditPyID, text, py.pyhh, py.pyxz);
      if (local)
        RenumberComment(lib, c, EditPyID, newId);
      else
        SetUnsent(lib, c, EditPyID, false);
    }
  } else {
    // Kept on this computer until the server takes it.
    c = KeepUnsent(lib, py.pylr, {EditPyID, text, py.pyhh, py.pyxz});
  }
  if (c >= 0) {
    // Filling the list leaves nothing selected and SelectCategory does not refresh, so all three
    // calls are needed, in this order.
    main_->FillCategories(CategoryNames(lib));
    main_->SelectCategory(c);
    main_->List2_Click();
  }
  if (online) {
    SetSysText("usedtimes", QStringLiteral("0"));
    StudentChanged();
  }
  close();
}

}  // namespace velmo
