/*
 * Plays the user in tests: calls that act on the interface are written down as bar-joined lines,
 * and those that need a reply take it from queues the test fills beforehand. The object installs
 * itself as the current frontend when constructed and withdraws when destroyed, and answers left
 * over at that point fail the test. Tree calls are also passed on to a real tree model, so a test
 * can check the resulting nodes as well as the order of calls.
 */
#include "support/FakeFrontend.h"

#include <gtest/gtest.h>

namespace zu::test {
namespace {

const char* buttonsName(MsgButtons b) {
  switch (b) {
    case MsgButtons::Ok:
      return "Ok";
    case MsgButtons::OkCancel:
      return "OkCancel";
    case MsgButtons::YesNo:
      return "YesNo";
    case MsgButtons::YesNoCancel:
      return "YesNoCancel";
  }
  // With no default case above, a value without a case of its own is recorded as "?".
  return "?";
}

}  // namespace

FakeFrontend::FakeFrontend() { SetFrontend(this); }

FakeFrontend::~FakeFrontend() {
  SetFrontend(nullptr);
  // ASSERT cannot be used in a destructor; EXPECT also lets all three queues report.
  EXPECT_TRUE(answers.empty()) << "unused message-box answers";
  EXPECT_TRUE(inputs.empty()) << "unused input answers";
  EXPECT_TRUE(files.empty()) << "unused file answers";
}

// The bar in the prefix keeps a name from matching a longer one that begins with it.
// "MessageBox|YesNo|x" gives "YesNo|x"; a call without arguments, such as "DoEvents", gives an
// empty string, so the size of the result is still the number of calls.
QStringList FakeFrontend::CallsOf(const QString& name) const {
  QStringList out;
  const QString prefix = name + u'|';
  for (const QString& c : calls)
    if (c.startsWith(prefix))
      out.append(c.mid(prefix.size()));
    else if (c == name)
      out.append(QString());
  return out;
}

void FakeFrontend::record(const QStringList& parts) { calls.append(parts.join(u'|')); }

QString FakeFrontend::nextText(std::deque<QString>& queue, const char* what) {
  if (queue.empty()) {
    // This does not end the test: the caller goes on with an empty string.
    ADD_FAILURE() << "unexpected " << what;
    return QString();
  }
  QString s = queue.front();
  queue.pop_front();
  return s;
}

QString FakeFrontend::Treeview1Add(const QString& InTxt, const QString& Act,
                                   const QString& FatherKey, const QString& thisKey) {
  record({QStringLiteral("Treeview1Add"), InTxt, Act, FatherKey, thisKey});
  tree_.Treeview1Add(InTxt, Act, FatherKey, thisKey);
  return QString();
}

qint16 FakeFrontend::TreeView1Rename(const QString& InTxt, const QString& Act,
                                     const QString& NewName) {
  record({QStringLiteral("TreeView1Rename"), InTxt, Act, NewName});
  tree_.TreeView1Rename(InTxt, Act, NewName);
  return 0;
}

qint16 FakeFrontend::TreeView1Remove(const QString& InTxt, const QString& Act) {
  record({QStringLiteral("TreeView1Remove"), InTxt, Act});
  tree_.TreeView1Remove(InTxt, Act);
  return 0;
}

void FakeFrontend::Treeview1GpChange(qint16 t) {
  record({QStringLiteral("Treeview1GpChange"), QString::number(t)});
  tree_.Treeview1GpChange(t);
}

void FakeFrontend::WriteTreeview1() {
  record({QStringLiteral("WriteTreeview1")});
  tree_.Rebuild();
}

void FakeFrontend::TreeAddNode(const QString& parentKey, const QString& key, const QString& text,
                               int image) {
  record({QStringLiteral("TreeAddNode"), parentKey, key, text, QString::number(image)});
  tree_.AddNode(parentKey, key, text, image);
}

// The two queries leave no line in the record.
QStringList FakeFrontend::TreeNodeKeys() const { return tree_.Keys(); }

QString FakeFrontend::TreeNodeText(const QString& key) const { return tree_.Text(key); }

void FakeFrontend::TreeSetNode(const QString& key, const QString& newKey, const QString& newText) {
  record({QStringLiteral("TreeSetNode"), key, newKey, newText});
  tree_.SetNode(key, newKey, newText);
}

void FakeFrontend::reWriteKB() { record({QStringLiteral("reWriteKB")}); }

void FakeFrontend::RefreshTimetableViews() { record({QStringLiteral("RefreshTimetableViews")}); }

// An Ok box needs no queued answer, but takes one if the queue has any. With only a Yes queued, an
// Ok box shown before the question uses it up, and the question then fails the test.
MsgAnswer FakeFrontend::MessageBox(const QString& text, MsgButtons buttons, MsgIcon) {
  record({QStringLiteral("MessageBox"), QString::fromLatin1(buttonsName(buttons)), text});
  if (answers.empty()) {
    if (buttons != MsgButtons::Ok) ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return platform::CloseAnswer(buttons);
  }
  const MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

class FakeFrontend::Bubble final : public TipBubble {
 public:
  Bubble(std::weak_ptr<FakeFrontend*> ui, QString text)
      : ui_(std::move(ui)), text_(std::move(text)) {}
  void Close() override {
    // The lock fails once the frontend is gone, and closed_ keeps a second Close from adding
    // another line.
    if (const auto ui = ui_.lock(); ui && !closed_)
      (*ui)->record({QStringLiteral("CloseTip"), text_});
    closed_ = true;
  }

 private:
  std::weak_ptr<FakeFrontend*> ui_;
  QString text_;
  bool closed_ = false;
};

// No timer runs here: the seconds are only recorded, and "CloseTip" appears only through Close.
Tip FakeFrontend::OpenTip(const QString& text, int seconds) {
  record({QStringLiteral("ShowTip"), QString::number(seconds), text});
  return std::make_shared<Bubble>(self_, text);
}

// Shares its queue with InputBox, so a test must queue the answers in the order the two are
// called.
QString FakeFrontend::AskInput(const QString& caption, const QString& choices, const QString& def) {
  record({QStringLiteral("AskInput"), caption, choices, def});
  return nextText(inputs, "AskInput");
}

QString FakeFrontend::InputBox(const QString& prompt, const QString& def, const QString& title) {
  QStringList parts{QStringLiteral("InputBox"), prompt, def};
  if (!title.isEmpty()) parts << title;
  record(parts);
  return nextText(inputs, "InputBox");
}

// Open and save dialogs likewise draw on one queue.
QString FakeFrontend::OpenFileName(const QString& caption, const QString& folder,
                                   const QString& filter) {
  record({QStringLiteral("OpenFileName"), caption, folder, filter});
  return nextText(files, "OpenFileName");
}

QString FakeFrontend::SaveFileName(const QString& caption, const QString& folder,
                                   const QString& filter) {
  record({QStringLiteral("SaveFileName"), caption, folder, filter});
  return nextText(files, "SaveFileName");
}

void FakeFrontend::DoEvents() { record({QStringLiteral("DoEvents")}); }

void FakeFrontend::ShowMainWindow() { record({QStringLiteral("ShowMainWindow")}); }

void FakeFrontend::OpenXmlFile(const QString& kbFile) {
  record({QStringLiteral("OpenXmlFile"), kbFile});
}

}  // namespace zu::test
