#pragma once
// A stand-alone editor of a preset string: one value per slot ("" no
// lesson, "自动" free, or a subject), shown as periods by days. Clicking a
// cell picks its value; clicking a period or day name fills or empties its
// row or column.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace zu {

class KbSet : public QWidget {
  Q_OBJECT
 public:
  explicit KbSet(QWidget* parent = nullptr);

  // The values joined by "|", entry period × days + day.
  QString iString;
  // Lays the grid out for the school's days and periods and fills it.
  void Show();
  // The values of the cells shown, joined by "|"; also kept in iString.
  QString GetiString();

  // The subject picker: the cell's value in, the chosen one back ("" for
  // "清空"). Unset, a click leaves the cell as it is.
  static inline std::function<QString(QWidget* owner, const QString& KMString)> SelectKM;

  void LabKB_Click(int e);
  void LabJs_Click(int i);
  void LabXQ_Click(int j);

  struct Line {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool visible = true;
  };
  QList<Line> LineT, LineL;
  Line Line1, Line2, Line3, Line4;
  QList<QLabel*> LabKB, LabJs, LabXQ;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* element(QList<QLabel*>& list, int i);
  void setCell(int e, const QString& value);
  int days() const;
};

}  // namespace zu
