/*
 * Shows a rich-text tip by filtering the tooltip events of one control. The setters store values,
 * Create attaches the filter to the control, and TipHtml builds the text afresh when an event
 * arrives, so new text and colours need no second Create. Title and icon pass through a separate
 * shown pair, which is what TipHtml reads.
 */
#include "exams/Tooltip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "platform/AppSetup.h"

namespace zu {

Tooltip::Tooltip() = default;
Tooltip::~Tooltip() { destroyTip(); }

// After Create the shown pair changes only when title and icon are both set: SetIcon(2) with an
// empty title waits, and a later SetTitle then takes over both.
void Tooltip::SetIcon(qint32 icon) {
  icon_ = icon;
  if (attached_ && icon_ != 0 && !title_.isEmpty()) shownTitle_ = title_, shownIcon_ = icon_;
}

void Tooltip::SetTitle(const QString& title) {
  title_ = title;
  if (attached_ && !title_.isEmpty() && icon_ != 0) shownTitle_ = title_, shownIcon_ = icon_;
}

void Tooltip::Create() {
  // Detaches from the earlier control first, so only one control at a time is filtered.
  destroyTip();
  if (!parent_) return;
  attached_ = parent_;
  attached_->installEventFilter(this);
  // Lets the tip appear while the control's window is inactive too.
  attached_->setAttribute(Qt::WA_AlwaysShowToolTips);
  if (!title_.isEmpty() || icon_ != 0) shownTitle_ = title_, shownIcon_ = icon_;
}

void Tooltip::destroyTip() {
  // attached_ is a QPointer and turns null if the control was destroyed first.
  if (attached_) attached_->removeEventFilter(this);
  attached_ = nullptr;
  shownTitle_.clear();
  shownIcon_ = 0;
}

QString Tooltip::TipHtml() const {
  static const char* const icons[] = {"", "ⓘ ", "⚠ ", "⛔ "};
  QString html;
  const QString fore = foreColor_ ? platform::BgrToColor(foreColor_).name() : QString();
  const QString back = backColor_ ? platform::BgrToColor(backColor_).name() : QString();
  html += QStringLiteral("<table cellpadding=\"2\"") +
          (back.isEmpty() ? QString() : QStringLiteral(" bgcolor=\"%1\"").arg(back)) +
          QStringLiteral("><tr><td") +
          (fore.isEmpty() ? QString() : QStringLiteral(" style=\"color:%1\"").arg(fore)) + u'>';
  // An icon number outside 0 to 3 selects the empty entry 0.
  if (!shownTitle_.isEmpty() || shownIcon_ != 0)
    html += QStringLiteral("<b>") +
            QString::fromUtf8(icons[shownIcon_ >= 0 && shownIcon_ <= 3 ? shownIcon_ : 0]) +
            shownTitle_.toHtmlEscaped() + QStringLiteral("</b><br>");
  // Escaping comes first, or the inserted <br> would be escaped as well.
  html += tipText_.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
  return html + QStringLiteral("</td></tr></table>");
}

bool Tooltip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == attached_ && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    QPoint at = help->globalPos();
    // The middle of the lower edge: (100, 30) for a control of 200 by 30.
    if (centered_) at = attached_->mapToGlobal(QPoint(attached_->width() / 2, attached_->height()));
    QToolTip::showText(at, TipHtml(), attached_);
    // Consumes the event, so the control's own tooltip does not follow.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zu
