#pragma once
// The pieces the .xlsx reader is made of: the package's parts read piece by
// piece within the limits and the read's meter, walks over the elements of
// a part, small elements held whole, attribute values, the styles part and
// the sheets.

#include <zip.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/ReadMeter.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"
#include "platform/WorkbookTypes.h"
#include "platform/XmlPull.h"

namespace platform {

class SheetCells;
class SheetValues;

namespace xlsx {

QString PartTooLarge(const QString& name);
QString PartDamaged(const QString& name);

// One entry, read piece by piece within the limits; what it gives is
// charged to the meter.
class Part {
 public:
  Part(zip_file_t* f, QString name, qint64* total, const WorkbookReadLimits& limits,
       ReadMeter& meter, qint64 declared = -1)
      : f_(f),
        name_(std::move(name)),
        total_(total),
        limits_(limits),
        meter_(meter),
        declared_(declared) {}
  ~Part() { zip_fclose(f_); }
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

  qint64 Read(char* to, qint64 max);
  const QString& Name() const { return name_; }
  const QString& Error() const { return error_; }
  ReadMeter& Meter() const { return meter_; }
  // The size the package gives for it unpacked; -1 when it gives none.
  qint64 Declared() const { return declared_; }

 private:
  zip_file_t* f_;
  QString name_;
  qint64* total_;
  const WorkbookReadLimits& limits_;
  ReadMeter& meter_;
  qint64 read_ = 0;
  QString error_;
  qint64 declared_;
};

class Package {
 public:
  Package(const QByteArray& data, const WorkbookReadLimits& limits, ReadMeter& meter);
  // The first `bytes` of the open file `fd` (kept open by the package, on
  // a descriptor of its own), read when an entry is.
  Package(int fd, qint64 bytes, const WorkbookReadLimits& limits, ReadMeter& meter);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;
  bool Ok() const { return zip_ != nullptr; }
  qint64 Entries() const { return zip_ ? zip_get_num_entries(zip_, 0) : 0; }

  // The entry, to be read piece by piece; null when missing (error left
  // empty), too large or damaged. With `meter`, charged to that meter and
  // counted apart from the package's other entries, as a new package's.
  std::unique_ptr<Part> Open(const QString& name, QString* error, ReadMeter* meter = nullptr,
                             qint64* total = nullptr);
  // The bytes unpacked from its entries, counted against the limits.
  qint64& Unpacked() { return total_; }

 private:
  void OpenSource(zip_source_t* src, zip_error_t* err);
  zip_t* zip_ = nullptr;
  const WorkbookReadLimits& limits_;
  ReadMeter& meter_;
  qint64 total_ = 0;
};

// The parser of a part. Texts are kept up to several times the longest
// cell text, so what is cut never reaches a cell.
XmlPull PartXml(Part& part);

// Why the reading of a part stopped short: the part's own failure (its
// size, the meter spent), a size beyond the bounds, or `damaged`.
QString Failure(const XmlPull& x, const Part& part, const QString& damaged);

// Reads up to the document element's Start; false when there is none.
bool ToRoot(XmlPull& x);
// Reads through the rest of the document once the document element has
// been handled: what follows it is checked, not used.
bool ToEnd(XmlPull& x);

// What a walk over children does with the child at hand: passes over it,
// has read it (through its End), or stops the whole walk.
constexpr int kPass = 0, kRead = 1, kStop = 2;

// Walks the children of the element started last: `each` is called at the
// Start of every child element. Gives false when the walk was stopped or
// the reading ended first.
template <class Each>
bool Children(XmlPull& x, Each each) {
  const int depth = x.Depth();
  for (;;) {
    const XmlPull::Token t = x.Next();
    if (t == XmlPull::End && x.Depth() == depth) return true;
    if (x.Ended()) return false;
    if (t == XmlPull::Start && x.Depth() == depth + 1) {
      const int step = int(each());
      if (step == kStop || x.Ended()) return false;
      if (step == kPass && !x.Skip()) return false;
    }
  }
}

// An element with its attributes, its value (first text) and the first
// child element of each name asked for; enough for the lookups of the
// readers, and bounded whatever the file holds.
struct Element {
  QByteArray name;
  XmlAttrs attrs;
  QByteArray value;
  std::vector<Element> children;
  explicit operator bool() const { return !name.isEmpty(); }
  const char* Value() const { return value.constData(); }
};

const Element& Child(const Element& e, const char* local);
// After a Start: the element, with `levels` levels of the children named in
// `keep`.
bool Capture(XmlPull& x, Element* e, int levels, std::initializer_list<const char*> keep);

QString AttrText(const XmlAttrs& a, const char* local);
// The text, when it is no longer than `maxLength` (null when absent or
// longer); one far longer costs no more than its bytes' length to find so.
QString AttrTextUpTo(const XmlAttrs& a, const char* local, qsizetype maxLength, bool* tooLong);
bool AttrBool(const XmlAttrs& a, const char* local, bool absent = false);
double AttrDouble(const XmlAttrs& a, const char* local, double absent);
int AttrInt(const XmlAttrs& a, const char* local, int absent);
// A number of at most nine digits, with its sign, and nothing else; false
// for anything other, which the slower readings take.
bool PlainInt(const char* v, int* out);

// Characters the XML cannot hold stand as "_xHHHH_" in cell texts.
QString DecodeText(const char* utf8);
// After the Start of a string item: its text, <t> or the runs' <t>
// (phonetic runs left out), no longer than a cell keeps.
bool StringItem(XmlPull& x, QString* out);

// The cell formats of the styles part; none when it is damaged. False with
// a message when it is too large to read.
bool ReadStyles(Part* part, std::vector<CellFormat>* xfs, QString* error);

struct SheetEntry {
  QString name;
  QString path;
};

QString ResolveTarget(const QString& base, const QString& target);

// Merged areas of more cells are not read.
constexpr qint64 kMaxMergedCells = 100000;
// The cells a merged area read into `ws` makes beyond those it holds; none
// for an area that is not read.
qint64 CellsMerged(const Worksheet& ws, const CellRange& area);

// Where the values of a sheet read for them go, cell by cell as they are
// read. A target that stops takes no more: the read ends there, short.
class ValueTarget {
 public:
  virtual ~ValueTarget() = default;
  virtual void Add(int row, int column, const CellValue& v) = 0;
  // Text `index` of the workbook's shared texts.
  virtual void AddFromTable(int row, int column, int index) = 0;
  // A target that holds no cells takes no merged area: the read stops at
  // the first one met.
  virtual bool TakesMerges() const { return false; }
  // Once the cells are read: as SheetValues's.
  virtual void Sort() {}
  virtual qint64 HeldIn(const CellRange&) const { return 0; }
  virtual void Merge(const CellRange&) {}
  void Stop() { stopped_ = true; }
  bool Stopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

// Reads one sheet's part into `ws`; `cells` and `chars` count the cells
// and the characters of the texts kept over all sheets. With `values`, the
// cells' values go there instead, and `ws` keeps the rest.
bool ReadSheet(Worksheet* ws, Part& part, const std::vector<CellStyle>& xfs,
               const QStringList& strings, const WorkbookReadLimits& limits, qint64* cells,
               qint64* chars, QString* error, SheetValues* values = nullptr,
               const std::vector<int>* lengths = nullptr);
// The same, the values going to `to`; false with no message when `to`
// stopped the read.
bool ReadSheetValues(Worksheet* ws, Part& part, const std::vector<CellStyle>& xfs,
                     const QStringList& strings, const WorkbookReadLimits& limits, qint64* cells,
                     qint64* chars, QString* error, ValueTarget& to,
                     const std::vector<int>* lengths = nullptr);

// A package whose workbook parts (relations, sheet list, names, shared
// texts, styles) are read by Open, and its sheets one by one after, all
// charged to one meter.
class Book {
 public:
  // A lean book keeps the lengths of the shared texts only; a sheet read
  // for its values gets those it uses.
  Book(const QByteArray& data, const WorkbookReadLimits& limits, bool lean = false);
  // The first `bytes` of the open file `fd`, read from the file as needed.
  Book(int fd, qint64 bytes, const WorkbookReadLimits& limits, bool lean = false);
  bool Open(QString* error);
  const std::vector<SheetEntry>& Sheets() const { return sheets_; }
  int Active() const { return active_; }
  // Print title rows by sheet.
  const QHash<int, QString>& Titles() const { return titles_; }
  const QStringList& Strings() const { return strings_; }
  // Sheet i into `ws`, or its values into `values` (ws keeping the rest).
  bool ReadSheetAt(size_t i, Worksheet* ws, QString* error, SheetValues* values = nullptr);
  // Sheet i's cells to `to` as they are read, within the bounds and at the
  // cost of ReadSheetAt: Streamed, Failed with the message, or Held when the
  // sheet is not read so (cells out of order or twice, merged areas, a
  // book that is not lean), nothing charged: ReadSheetAt reads it then.
  enum class Streaming { Streamed, Failed, Held };
  Streaming StreamSheetAt(size_t i, QString* error, SheetCells& to);

 private:
  QByteArray data_;
  WorkbookReadLimits limits_;
  ReadMeter meter_;
  Package pkg_;
  std::vector<SheetEntry> sheets_;
  int active_ = 0;
  QHash<int, QString> titles_;
  QStringList strings_;
  qint64 chars_ = 0, cells_ = 0;
  std::vector<CellStyle> xfs_;
  bool lean_;
  std::vector<int> lengths_;  // of the shared texts, when lean
  std::unique_ptr<Part> OpenSheet(size_t i, QString* error);
  bool TableTexts(SheetValues* values, QString* error);
  template <class Each>
  bool ForTableTexts(const std::vector<int>& used, Each each, QString* error);
};

}  // namespace xlsx
}  // namespace platform
