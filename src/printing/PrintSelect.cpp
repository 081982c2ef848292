/*
 * Shows a dialog with a tree of printable objects per tab and prints the ticked ones. The free
 * functions of the same names supply the nodes and do the printing, while the dialog turns nodes
 * into tree items and reads the ticks back. nodes_ and items_ run in parallel: entry i of one
 * belongs to entry i of the other, and ticks, clicks and lookups all rely on it. Changing the tab,
 * the filter or the sort order rebuilds both lists, which clears the ticks.
 */
#include "printing/PrintSelect.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

#include "platform/PlatformFacts.h"

namespace zu {
namespace {

using platform::TwipsToPixels;

QRect twips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

// Less room beside each caption than the style's own, so that all five
// tabs fit the strip with their captions whole.
class NarrowTabStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    const int v = QProxyStyle::pixelMetric(m, o, w);
    // Only the space beside the captions is capped, at 8 pixels; a smaller value of the base style
    // stays.
    return m == PM_TabBarTabHSpace ? std::min(v, 8) : v;
  }
};

// Shares the strip's width among the tabs, so all five show without
// scroll buttons.
class FittingTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  QSize tabSizeHint(int index) const override {
    QSize s = QTabBar::tabSizeHint(index);
    // A strip 210 pixels wide with five tabs allows each at most 42. The tests avoid a division by
    // zero and a width of 0 before the strip is laid out.
    if (count() > 0 && width() > 0) s.setWidth(qMin(s.width(), width() / count()));
    return s;
  }
};

// Picture 1 for parent nodes, 2 for objects.
QIcon nodeIcon(int image) {
  QPixmap pm(16, 16);
  // A new pixmap has undefined content, so it is cleared before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (image == 1) {
    p.setBrush(QColor(230, 190, 80));
    p.setPen(QColor(160, 120, 30));
    p.drawRect(1, 4, 14, 10);
    p.drawRect(1, 2, 6, 3);
  } else {
    p.setBrush(QColor(250, 250, 250));
    p.setPen(QColor(90, 110, 150));
    p.drawRect(3, 1, 10, 14);
    p.drawLine(5, 5, 11, 5);
    p.drawLine(5, 8, 11, 8);
    p.drawLine(5, 11, 11, 11);
  }
  return QIcon(pm);
}

}  // namespace

PrintSelect::PrintSelect(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("选择打印对象"));
  // The dialog deletes itself once closed, so it must be created with new and not used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(TwipsToPixels(5685), TwipsToPixels(5745));

  auto* tabFrame = new QFrame(this);
  tabFrame->setFrameShape(QFrame::StyledPanel);
  tabStrip1_ = new FittingTabBar(this);
  auto* tabStyle = new NarrowTabStyle;
  // setStyle does not take ownership, so the tab bar is made the parent and the style is deleted
  // with it.
  tabStyle->setParent(tabStrip1_);
  tabStrip1_->setStyle(tabStyle);
  for (const char16_t* t : {u"年级", u"班", u"教师", u"学科", u"教室"})
    tabStrip1_->addTab(QString::fromUtf16(t));
  tabStrip1_->setExpanding(false);
  // The tabs take their own height; the page and the tree start below them.
  const QRect strip = twips(120, 120, 3135, 5415);
  // The tabs may need more height than the nominal 330 twips, so the larger value is used and
  // everything below is placed from it.
  const int tabH = qMax(TwipsToPixels(330), tabStrip1_->sizeHint().height());
  tabStrip1_->setGeometry(strip.left(), strip.top(), strip.width(), tabH);
  tabFrame->setGeometry(strip.left(), strip.top() + tabH - 1, strip.width(),
                        strip.height() - tabH + 1);

  treeView1_ = new QTreeWidget(this);
  treeView1_->setHeaderHidden(true);
  QRect tree = twips(240, 480, 2895, 4935);
  // setTop moves the upper edge alone: the tree gets shorter and its lower edge stays in place.
  tree.setTop(qMax(tree.top(), strip.top() + tabH + 2));
  treeView1_->setGeometry(tree);
  // Emitted on release, after the tree has toggled the box.
  connect(treeView1_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { TreeView1_MouseUp(item); });

  command1_[0] = new QPushButton(QStringLiteral("全选"), this);
  command1_[0]->setGeometry(twips(3480, 360, 855, 375));
  command1_[1] = new QPushButton(QStringLiteral("全不选"), this);
  command1_[1]->setGeometry(twips(4560, 360, 855, 375));
  // Two lines: the caption is wider than the dialog's right column.
  check1_ = new QCheckBox(QStringLiteral("只显示课表有变动的\n教师或者班"), this);
  check1_->setGeometry(twips(3480, 840, 2055, 660));

  frame1_ = new QGroupBox(QStringLiteral("排序方式"), this);
  frame1_->setGeometry(twips(3480, 1560, 2055, 975));
  frame1_->hide();
  const char16_t* names[4] = {u"姓名", u"年级", u"班", u"学科"};
  const QPoint places[4] = {{240, 360}, {1080, 360}, {240, 600}, {1080, 600}};
  auto* options = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    option1_[i] = new QRadioButton(QString::fromUtf16(names[i]), frame1_);
    option1_[i]->setGeometry(twips(places[i].x(), places[i].y(), 855, 255));
    // The id is the button's place in the array. grouping() casts the same index to
    // TeacherGrouping, so the captions must keep the order of that enum's values.
    options->addButton(option1_[i], i);
  }
  option1_[0]->setChecked(true);

  command2_ = new QPushButton(QStringLiteral("取消"), this);
  command2_->setGeometry(twips(3480, 5160, 855, 375));
  command3_ = new QPushButton(QStringLiteral("打印"), this);
  command3_->setGeometry(twips(4560, 5160, 855, 375));

  connect(tabStrip1_, &QTabBar::currentChanged, this, [this] {
    frame1_->setVisible(selectedTab() == 3);
    FillTree(selectedTab());
  });
  connect(check1_, &QCheckBox::clicked, this, [this] {
    frame1_->setVisible(selectedTab() == 3);
    FillTree(selectedTab());
  });
  // The sort buttons are visible on tab 3 alone, hence the fixed kind. idClicked reports user
  // clicks, so the setChecked above could not trigger it.
  connect(options, &QButtonGroup::idClicked, this, [this] { FillTree(3); });
  for (int i = 0; i < 2; ++i)
    connect(command1_[i], &QPushButton::clicked, this, [this, i] {
      // items_ is read at the time of the click, so this works on whichever tree is then shown.
      // Parent nodes are set as well.
      for (QTreeWidgetItem* it : items_) it->setCheckState(0, i == 0 ? Qt::Checked : Qt::Unchecked);
    });
  connect(command2_, &QPushButton::clicked, this, &QDialog::close);
  connect(command3_, &QPushButton::clicked, this, [this] {
    // Hidden first, so the dialog does not stand in the way while the jobs run. Printing must come
    // before close(), because it still reads the tree and close() schedules the deletion.
    hide();
    PrintChecked();
    close();
  });

  // The first tab became current while the tabs were being added, before currentChanged was
  // connected, so the first tree is filled by hand.
  FillTree(1);
}

// Kinds count from 1, tab indexes from 0.
int PrintSelect::selectedTab() const { return tabStrip1_->currentIndex() + 1; }

TeacherGrouping PrintSelect::grouping() const {
  for (int i = 0; i < 4; ++i)
    if (option1_[i]->isChecked()) return TeacherGrouping(i);
  return TeacherGrouping::ByName;
}

QTreeWidgetItem* PrintSelect::Node(const QString& key) const {
  // While FillTree runs, nodes_ is already complete but items_ is still growing. A parent must
  // therefore come before its children in nodes_, or the index would lie beyond items_.
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].key == key) return items_[i];
  return nullptr;
}

void PrintSelect::FillTree(int kind) {
  treeView1_->clear();
  // clear() has deleted the tree items, so the old pointers must go too.
  items_.clear();
  nodes_ = zu::FillTree(kind, check1_->isChecked(), grouping());
  for (const SelectNode& n : nodes_) {
    QTreeWidgetItem* parent = n.parent.isEmpty() ? nullptr : Node(n.parent);
    // A node whose parent key is empty or not found becomes a top-level item.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeView1_);
    item->setText(0, n.text);
    item->setIcon(0, nodeIcon(n.image));
    item->setCheckState(0, Qt::Unchecked);
    items_.push_back(item);
  }
}

void PrintSelect::TreeView1_MouseUp(QTreeWidgetItem* item) {
  if (!item) return;
  QString key;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) key = nodes_[i].key;
  // An empty prefix means there is nothing to pass the tick on to. The test is needed because
  // every key starts with an empty string, so all nodes would be changed.
  const QString prefix = ChildPrefix(key);
  if (prefix.isEmpty()) return;
  // The box already has its new state, which is copied to every node under the prefix. A click on
  // the caption leaves the box alone but still copies its state down.
  const Qt::CheckState state = item->checkState(0);
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].key.startsWith(prefix)) items_[i]->setCheckState(0, state);
}

void PrintSelect::PrintChecked() {
  std::vector<bool> ticked;
  // Built in the order of items_, so each flag lines up with its node in nodes_ when TickedIndexes
  // pairs them.
  for (QTreeWidgetItem* it : items_) ticked.push_back(it->checkState(0) == Qt::Checked);
  zu::PrintChecked(selectedTab(), TickedIndexes(nodes_, ticked));
}

}  // namespace zu
