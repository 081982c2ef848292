/*
 * Turns the bytes of an .xlsx package into sheets, and converts column widths between the file's
 * unit and characters. Book::Open must succeed first: it collects the sheet list, shared texts and
 * styles that the sheet reads then use, with one meter and running totals of cells and characters
 * shared by all of them. ReadXlsx fills a whole Workbook that way. A lean book keeps text lengths
 * in place of texts, so it goes back to the shared strings part for the ones a sheet uses;
 * streaming a sheet also reads the sheet's part twice, first to check it and then to hand its
 * cells on.
 */
#include "platform/XlsxReader.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/XlsxParts.h"
#include "platform/XmlPull.h"

namespace platform {

// Widths are kept in the file as characters plus padding, in 1/256ths, for
// a standard font whose digits are 7 pixels wide.
namespace {
constexpr double kDigit = 7.0, kPadding = 5.0;
}

// Undoes ColumnWidthToFile by way of whole pixels: 8.7109375 gives 61 pixels, and (61 - 5) / 7 is
// 8 characters. Zero, negative values and NaN all give 0.
double ColumnWidthFromFile(double stored) {
  if (!(stored > 0)) return 0;
  // The added 18/256 makes up for the cut to 1/256ths made on writing. Without it 8.7109375 would
  // come to 60.98 pixels and be truncated to 60, a pixel short.
  const double px = std::trunc(((256 * stored + std::trunc(128 / kDigit)) / 256) * kDigit);
  // Up to 12 pixels, the width of one character with its padding, the scale is a plain proportion:
  // 6 pixels are 0.5 characters. Above that the padding is taken off first.
  const double chars =
      px <= kDigit + kPadding ? px / (kDigit + kPadding) : (px - kPadding) / kDigit;
  return std::round(chars * 100) / 100;
}

// Eight characters make 56 + 5 = 61 pixels, stored as 2230/256 = 8.7109375; half a character makes
// 6 pixels, stored as 219/256. ColumnWidthFromFile must keep the same two scales for widths to
// survive a round trip.
double ColumnWidthToFile(double characters) {
  if (!(characters > 0)) return 0;
  const double px = characters < 1 ? std::trunc(characters * (kDigit + kPadding) + 0.5)
                                   : std::trunc(characters * kDigit + 0.5) + kPadding;
  return std::trunc(px / kDigit * 256) / 256;
}

using namespace xlsx;

// The package reads from data_ in place and keeps references to limits_ and meter_, so it is given
// the members, not the arguments. Those members must stay declared before pkg_, to be built before
// it and destroyed after it.
Book::Book(const QByteArray& data, const WorkbookReadLimits& limits, bool lean)
    : data_(data), limits_(limits), meter_(limits_), pkg_(data_, limits_, meter_), lean_(lean) {}

Book::Book(int fd, qint64 bytes, const WorkbookReadLimits& limits, bool lean)
    : limits_(limits), meter_(limits_), pkg_(fd, bytes, limits_, meter_), lean_(lean) {}

// The relations are read before the sheet list, which needs them to find each sheet's part. When
// pkg.Open gives null, an empty `err` means the part is missing and a filled one means it cannot
// be read; the relations and shared texts may be missing, the workbook part may not. `error` may
// be null here, unlike in the methods that read sheets.
bool Book::Open(QString* error) {
  QString err;
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return false;
  };
  const WorkbookReadLimits& limits = limits_;
  ReadMeter& meter = meter_;
  Package& pkg = pkg_;
  std::vector<SheetEntry>& sheets = sheets_;
  int& active = active_;
  QHash<int, QString>& titles = titles_;
  QStringList& strings = strings_;
  qint64& chars = chars_;
  std::vector<CellStyle>& xfs = xfs_;
  if (!pkg.Ok()) return fail(QStringLiteral("文件已损坏，不是有效的工作簿"));
  if (pkg.Entries() > limits.maxEntries) return fail(QStringLiteral("文件中的部件过多"));

  // The worksheets' parts by relation id; none when the relations are
  // damaged.
  QHash<QString, QString> rels;
  if (const std::unique_ptr<Part> part =
          pkg.Open(QStringLiteral("xl/_rels/workbook.xml.rels"), &err)) {
    XmlPull x = PartXml(*part);
    bool tooMany = false;
    const bool read =
        ToRoot(x) &&
        Children(x,
                 [&] {
                   if (x.Is("Relationship") &&
                       AttrText(x.Attributes(), "Type").endsWith(u"/worksheet")) {
                     // Stopping makes Children give false, just as damage does, so the reason is
                     // kept in a flag and tested before `read` below.
                     if (rels.size() >= limits.maxEntries) tooMany = true;
                     if (!tooMany &&
                         !meter.Charge(ReadLimit::Sheets, kMapNodeCost + x.Attributes().Bytes()))
                       return kStop;
                     if (!tooMany)
                       rels.insert(
                           AttrText(x.Attributes(), "Id"),
                           ResolveTarget(QStringLiteral("xl"), AttrText(x.Attributes(), "Target")));
                   }
                   return tooMany ? kStop : kPass;
                 }) &&
        ToEnd(x);
    if (tooMany) return fail(QStringLiteral("文件中的部件过多"));
    if (meter.Spent()) return fail(meter.Refusal());
    if (!read) {
      // With an empty text for damage, Failure gives a message only when a limit or the part's own
      // reading failed. Plain damage is tolerated, but the links gathered so far are dropped: with
      // a partial table, sheets whose links were not reached would be passed over as chart sheets.
      const QString why = Failure(x, *part, QString());
      if (!why.isEmpty()) return fail(why);
      rels.clear();
    }
  } else if (!err.isEmpty()) {
    return fail(err);
  }

  {
    const std::unique_ptr<Part> part = pkg.Open(QStringLiteral("xl/workbook.xml"), &err);
    if (!part) return fail(err.isEmpty() ? QStringLiteral("文件中没有工作簿") : err);
    XmlPull x = PartXml(*part);
    bool seen[3] = {}, tooMany = false;
    int n = 0;
    const bool read =
        ToRoot(x) &&
        Children(
            x,
            [&]() -> int {
              const int which = x.Is("sheets")         ? 0
                                : x.Is("bookViews")    ? 1
                                : x.Is("definedNames") ? 2
                                                       : -1;
              // The first element of each kind counts; a repeated one is passed over.
              if (which < 0 || seen[which]) return kPass;
              seen[which] = true;
              if (which == 1) {
                Element e;
                // A failed capture still answers kRead: Children itself checks whether the reader
                // has ended and then stops the walk.
                if (!Capture(x, &e, 1, {"workbookView"})) return kRead;
                active = AttrInt(Child(e, "workbookView").attrs, "activeTab", 0);
                return kRead;
              }
              if (which == 2)
                return Children(
                           x,
                           [&]() -> int {
                             if (!x.Is("definedName")) return kPass;
                             // A name costs as it is held while read, a print title's parts each
                             // as it is parsed.
                             if (!meter.Charge(ReadLimit::Names,
                                               kMapNodeCost + qint64(x.Attributes().Bytes())))
                               return kStop;
                             if (AttrText(x.Attributes(), "name") != u"_xlnm.Print_Titles")
                               return kPass;
                             // A name without a sheet index gets -1 and is ignored below. The
                             // upper bound here is the limit, not the number of sheets found, so
                             // ReadXlsx checks the index again.
                             const int sheet = AttrInt(x.Attributes(), "localSheetId", -1);
                             QByteArray v;
                             if (!x.Value(&v)) return kRead;
                             if (sheet < 0 || sheet >= limits.maxSheets) return kRead;
                             if (!meter.Charge(ReadLimit::Names, kCharCost * v.size()))
                               return kStop;
                             // For "Data!$A:$B,Data!$1:$2" the first part names columns and is
                             // dropped, and the second is kept as "$1:$2": the dollar signs are
                             // removed for parsing only. If several parts name rows, the last one
                             // replaces the others.
                             for (QString part : QString::fromUtf8(v.constData()).split(u',')) {
                               if (!meter.Charge(ReadLimit::Names, kNamePartCost)) return kStop;
                               part = part.mid(part.lastIndexOf(u'!') + 1);
                               const auto r = ParseRangeAddress(QString(part).remove(u'$'));
                               if (r && r->AllColumns()) titles.insert(sheet, part);
                             }
                             return kRead;
                           })
                           ? kRead
                           : kStop;
              return Children(x,
                              [&] {
                                if (!x.Is("sheet")) return kPass;
                                // Counts every sheet element, those passed over included, so that
                                // without relations the third one is looked for in
                                // xl/worksheets/sheet3.xml.
                                ++n;
                                const QString id = AttrText(x.Attributes(), "id");
                                QString path = rels.value(id);
                                if (path.isEmpty()) {
                                  if (!rels.isEmpty())
                                    return kPass;  // not a worksheet (a chart sheet)
                                  path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
                                }
                                sheets.push_back({AttrText(x.Attributes(), "name"), path});
                                tooMany = int(sheets.size()) > limits.maxSheets;
                                return tooMany ? kStop : kPass;
                              })
                         ? kRead
                         : kStop;
            }) &&
        ToEnd(x);
    if (tooMany) return fail(QStringLiteral("文件中的工作表过多"));
    if (meter.Spent()) return fail(meter.Refusal());
    if (!read) return fail(Failure(x, *part, QStringLiteral("工作簿已损坏")));
  }
  if (sheets.empty()) return fail(QStringLiteral("文件中没有工作表"));

  if (const std::unique_ptr<Part> part = pkg.Open(QStringLiteral("xl/sharedStrings.xml"), &err)) {
    XmlPull x = PartXml(*part);
    bool tooMany = false, tooMuch = false;
    QString s;
    const bool read =
        ToRoot(x) &&
        Children(x,
                 [&] {
                   if (!x.Is("si")) return kPass;
                   // More strings than cells cannot all be used.
                   if (strings.size() + qsizetype(lengths_.size()) >= limits.maxCells) {
                     tooMany = true;
                     return kStop;
                   }
                   // An item that cannot be read gets no index. ForTableTexts numbers the items by
                   // the same rule, and the two must stay in step.
                   if (!StringItem(x, &s)) return kRead;
                   // This total runs on into the sheets: ReadSheetAt passes the same counter, so
                   // shared texts and the texts of cells count against one limit.
                   if ((chars += s.size()) > limits.maxTextChars) {
                     tooMuch = true;
                     return kStop;
                   }
                   if (!meter.Charge(ReadLimit::Texts,
                                     qint64(sizeof(QString)) + 16 + kCharCost * s.size()))
                     return kStop;
                   // The position in either list is the index by which cells name a shared text. A
                   // lean book is charged as if it kept the text, so both kinds meet the meter's
                   // limit at the same point.
                   if (lean_)
                     lengths_.push_back(int(s.size()));
                   else
                     strings.append(s);
                   return kRead;
                 }) &&
        ToEnd(x);
    if (tooMany) return fail(TooManyCells(limits.maxCells));
    if (tooMuch) return fail(TooMuchText(limits.maxTextChars));
    if (meter.Spent()) return fail(meter.Refusal());
    if (!read) return fail(Failure(x, *part, QStringLiteral("工作簿的字符串表已损坏")));
  } else if (!err.isEmpty()) {
    return fail(err);
  }

  {
    const std::unique_ptr<Part> part = pkg.Open(QStringLiteral("xl/styles.xml"), &err);
    if (!part && !err.isEmpty()) return fail(err);
    std::vector<CellFormat> formats;
    if (!ReadStyles(part.get(), &formats, &err)) return fail(err);
    xfs.reserve(formats.size());
    for (CellFormat& f : formats) xfs.emplace_back(std::move(f));
  }

  return true;
}

// The sheet is charged before its part is opened, so a refusal costs no reading. `i` must be a
// valid index into Sheets(), and `error` must not be null.
std::unique_ptr<Part> Book::OpenSheet(size_t i, QString* error) {
  const SheetEntry& e = sheets_[i];
  if (!meter_.Charge(ReadLimit::Sheets, kSheetCost + kCharCost * e.name.size())) {
    *error = meter_.Refusal();
    return nullptr;
  }
  QString err;
  std::unique_ptr<Part> part = pkg_.Open(e.path, &err);
  if (!part) *error = err.isEmpty() ? QStringLiteral("文件中缺少工作表“%1”").arg(e.name) : err;
  return part;
}

bool Book::ReadSheetAt(size_t i, Worksheet* ws, QString* error, SheetValues* values) {
  const std::unique_ptr<Part> part = OpenSheet(i, error);
  if (!part) return false;
  // Room for the cells the part can hold, taken as they come.
  if (values) values->Reserve(std::min(part->Declared() / 16, limits_.maxCells));
  if (!ReadSheet(ws, *part, xfs_, strings_, limits_, &cells_, &chars_, error, values,
                 lean_ ? &lengths_ : nullptr))
    return false;
  // In a lean book strings_ is empty, so the texts are fetched once the sheet has shown which of
  // them it uses.
  return !values || !lean_ || TableTexts(values, error);
}

// Calls `each` with the shared texts whose indices are in `used`, in one pass over the part.
// `used` must be ascending and without duplicates, since one cursor moves along it: for {2, 5}
// items 0 and 1 are skipped, 2 is handed over, and the walk ends after 5.
template <class Each>
bool Book::ForTableTexts(const std::vector<int>& used, Each each, QString* error) {
  // Read again, as the first read found it: charged to a meter of its own.
  ReadMeter again(limits_);
  qint64 total = 0;
  QString err;
  const std::unique_ptr<Part> part =
      pkg_.Open(QStringLiteral("xl/sharedStrings.xml"), &err, &again, &total);
  if (!part) {
    *error = err.isEmpty() ? TooLargeToRead() : err;
    return false;
  }
  XmlPull x = PartXml(*part);
  int index = 0;
  auto next = used.begin();
  QString s;
  // The result is dropped on purpose: stopping after the last wanted text also gives false.
  // Whether `next` reached the end tells success.
  ToRoot(x) && Children(x, [&] {
    if (!x.Is("si")) return kPass;
    if (!StringItem(x, &s)) return kRead;
    if (next != used.end() && *next == index) {
      each(s);
      ++next;
    }
    ++index;
    return next == used.end() ? kStop : kRead;
  });
  if (next != used.end()) {
    *error = TooLargeToRead();
    return false;
  }
  return true;
}

// Texts are gathered in the order of `used`, so the two lists given to TakeTable match position by
// position.
bool Book::TableTexts(SheetValues* values, QString* error) {
  const std::vector<int> used = values->TableTextsUsed();
  if (used.empty()) return true;
  QStringList texts;
  texts.reserve(qsizetype(used.size()));
  if (!ForTableTexts(
          used, [&](const QString& s) { texts.append(s); }, error))
    return false;
  values->TakeTable(used, texts);
  return true;
}

namespace {

// Takes the cells of a sheet in the order a writer puts them: each past
// the one before; stops at any other.
class InOrder : public ValueTarget {
 protected:
  // An equal key, a cell given twice, stops the read just as a smaller one does. Stopping is
  // lasting: every later call gives false too.
  bool Next(int row, int column) {
    const quint64 key = Worksheet::Key(row, column);
    if (key <= last_) Stop();
    last_ = key;
    return !Stopped();
  }

 private:
  quint64 last_ = 0;
};

// The first read of a streamed sheet: the shared texts its cells use.
class TextsUsed : public InOrder {
 public:
  explicit TextsUsed(std::vector<bool>& used) : used_(used) {}
  // The value is not needed, but the position must still be checked, so that disorder is found
  // before any cell is handed on.
  void Add(int row, int column, const CellValue&) override { Next(row, column); }
  void AddFromTable(int row, int column, int index) override {
    // `index` is not checked here; it must be below the size of `used_`, which has one mark for
    // each shared text.
    if (Next(row, column)) used_[size_t(index)] = true;
  }

 private:
  std::vector<bool>& used_;
};

// The second: each cell holding a value handed on, its shared text one of
// those the first found, kept one after another in `texts`.
class HandedOn : public InOrder {
 public:
  // Keeps references, so all four must outlive the read. `starts` holds one more entry than
  // `used`: with used {2, 5}, texts "abxyz" and starts {0, 2, 5}, index 5 is found at k = 1 and
  // gives "xyz".
  HandedOn(SheetCells& to, const std::vector<int>& used, const QString& texts,
           const std::vector<qsizetype>& starts)
      : to_(to), used_(used), texts_(texts), starts_(starts) {}
  void Add(int row, int column, const CellValue& v) override {
    if (Next(row, column) && v.Type() != CellType::Empty) to_.Cell(row, column, v);
  }
  void AddFromTable(int row, int column, int index) override {
    if (!Next(row, column)) return;
    const auto at = std::lower_bound(used_.begin(), used_.end(), index);
    // Stops when the first read did not mark this text; StreamSheetAt then reports a failure.
    if (at == used_.end() || *at != index) return Stop();
    const size_t k = size_t(at - used_.begin());
    to_.Cell(row, column, CellValue(texts_.mid(starts_[k], starts_[k + 1] - starts_[k])));
  }

 private:
  SheetCells& to_;
  const std::vector<int>& used_;
  const QString& texts_;
  const std::vector<qsizetype>& starts_;
};

}  // namespace

// Held is returned before `to` has received anything, so the caller can start over with
// ReadSheetAt. A failure in the second read may come after some cells were already handed on.
Book::Streaming Book::StreamSheetAt(size_t i, QString* error, SheetCells& to) {
  if (!lean_) return Streaming::Held;
  // The first read charges what ReadSheetAt would, and holds nothing; one
  // that stops is taken back.
  const ReadMeter::Mark mark = meter_.Marked();
  // Taken before OpenSheet, which charges for the sheet itself, so that going back undoes that
  // charge as well.
  const qint64 cells = cells_, chars = chars_, unpacked = pkg_.Unpacked();
  std::vector<bool> marked(lengths_.size(), false);
  {
    TextsUsed first(marked);
    // The sheet read needs a worksheet for whatever does not go to the target; this one is thrown
    // away with the block.
    Workbook scratch(0);
    Worksheet* ws = scratch.Insert(0, sheets_[i].name);
    const std::unique_ptr<Part> part = OpenSheet(i, error);
    if (!part) return Streaming::Failed;
    if (!ReadSheetValues(ws, *part, xfs_, strings_, limits_, &cells_, &chars_, error, first,
                         &lengths_)) {
      // A read that ended without the target stopping it is a real failure, and its message is
      // already in `error`.
      if (!first.Stopped()) return Streaming::Failed;
      meter_.Back(mark);
      cells_ = cells;
      chars_ = chars;
      pkg_.Unpacked() = unpacked;
      error->clear();
      return Streaming::Held;
    }
  }
  std::vector<int> used;
  qsizetype length = 0;
  // Walking the marks from the front gives `used` in the ascending order that ForTableTexts and
  // the binary search in HandedOn rely on.
  for (size_t k = 0; k < marked.size(); ++k)
    if (marked[k]) {
      used.push_back(int(k));
      length += lengths_[k];
    }
  marked = {};
  QString texts;
  texts.reserve(length);
  // The leading 0 is the start of the first text; each text then adds its end, which is also the
  // start of the next.
  std::vector<qsizetype> starts = {0};
  starts.reserve(used.size() + 1);
  if (!used.empty() && !ForTableTexts(
                           used,
                           [&](const QString& s) {
                             texts += s;
                             starts.push_back(texts.size());
                           },
                           error))
    return Streaming::Failed;
  // The second read, as the first found the part: on a meter of its own.
  ReadMeter again(limits_);
  // Separate counters keep the second read from counting the same cells and characters twice
  // against the book's limits.
  qint64 total = 0, cellsAgain = 0, charsAgain = 0;
  QString err;
  const std::unique_ptr<Part> part = pkg_.Open(sheets_[i].path, &err, &again, &total);
  Workbook scratch(0);
  HandedOn second(to, used, texts, starts);
  if (!part || !ReadSheetValues(scratch.Insert(0, sheets_[i].name), *part, xfs_, strings_, limits_,
                                &cellsAgain, &charsAgain, &err, second, &lengths_)) {
    *error = err.isEmpty() ? TooLargeToRead() : err;
    return Streaming::Failed;
  }
  return Streaming::Streamed;
}

std::shared_ptr<Workbook> ReadXlsx(const QByteArray& data, QString* error,
                                   const WorkbookReadLimits& limits) {
  QString err;
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return std::shared_ptr<Workbook>();
  };
  Book file(data, limits);
  if (!file.Open(&err)) return fail(err);
  auto book = std::make_shared<Workbook>(0);
  std::vector<Worksheet*> made;
  for (size_t i = 0; i < file.Sheets().size(); ++i) {
    Worksheet* ws = book->Insert(book->Count(), file.Sheets()[i].name);
    // Kept in file order, so that the active index and the title keys from Open can be used as
    // positions here.
    made.push_back(ws);
    err.clear();
    if (!file.ReadSheetAt(i, ws, &err)) return fail(err);
    ws->HoldReadCells();
  }

  // Active sheet and print titles.
  const int active = file.Active();
  // An index outside the sheets read is ignored, and the workbook keeps the active sheet it has.
  if (active >= 0 && active < int(made.size())) book->Activate(made[size_t(active)]);
  const QHash<int, QString>& titles = file.Titles();
  for (auto it = titles.cbegin(); it != titles.cend(); ++it)
    if (it.key() < int(made.size()))
      made[size_t(it.key())]->PageSetup().PrintTitleRows = it.value();
  book->Saved = true;
  return book;
}

}  // namespace platform
