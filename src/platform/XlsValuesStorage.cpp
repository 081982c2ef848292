#include "platform/XlsValuesStorage.h"

#include <QtEndian>
#include <vector>

namespace platform {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr int kHeaderFatEntries = 109;
constexpr int kEntryBytes = 128;

QString Damaged() { return QStringLiteral("文件已损坏，不是有效的工作簿"); }

quint32 U32At(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint32>(b.constData() + at);
}

class Storage {
 public:
  explicit Storage(const QByteArray& file) : file_(file) {}

  bool Read(QByteArray* stream, QString* error) {
    if (!Header() || !Fat() || !Directory()) return Fail(error, Damaged());
    quint32 entry = Find(u"Workbook");
    if (entry == kNoEntry) entry = Find(u"Book");
    if (entry == kNoEntry) return Fail(error, QStringLiteral("文件中没有工作簿，不是有效的工作簿"));
    const qsizetype at = qsizetype(entry) * kEntryBytes;
    const quint32 start = U32At(dir_, at + 0x74);
    // Only the low half of the size counts in files of the first version.
    const quint64 size = version_ == 3 ? U32At(dir_, at + 0x78)
                                       : qFromLittleEndian<quint64>(dir_.constData() + at + 0x78);
    if (size > quint64(file_.size())) return Fail(error, Damaged());
    const bool ok = size < miniCutoff_ ? MiniStream(start, qsizetype(size), stream)
                                       : Chain(start, qsizetype(size), stream);
    return ok || Fail(error, Damaged());
  }

 private:
  static bool Fail(QString* error, const QString& m) {
    if (error) *error = m;
    return false;
  }

  bool Header() {
    if (file_.size() < 512 || !file_.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
      return false;
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(file_.constData() + at); };
    version_ = u16(0x1A);
    const int shift = u16(0x1E);
    if (!((version_ == 3 && shift == 9) || (version_ == 4 && shift == 12)) || u16(0x20) != 6)
      return false;
    sectorBytes_ = qsizetype(1) << shift;
    if (file_.size() <= sectorBytes_) return false;
    sectors_ = quint32((file_.size() - 1) / sectorBytes_);  // the header's sector not counted
    miniCutoff_ = U32At(file_, 0x38);
    return true;
  }

  // Sector `id`, or as much of it as the file holds; null past the end.
  QByteArrayView Sector(quint32 id) const {
    if (id >= sectors_) return {};
    const qsizetype at = (qsizetype(id) + 1) * sectorBytes_;
    return QByteArrayView(file_.constData() + at, qMin(sectorBytes_, file_.size() - at));
  }

  // The FAT, from the sectors that the header and the chain of further
  // lists name: no more entries than the file has sectors.
  bool Fat() {
    std::vector<quint32> fatSectors;
    const auto take = [&](quint32 id) {
      if (id == kFreeSector || id == kEndOfChain) return true;
      if (id >= sectors_ || fatSectors.size() >= sectors_) return false;
      fatSectors.push_back(id);
      return true;
    };
    for (int i = 0; i < kHeaderFatEntries; ++i)
      if (!take(U32At(file_, 0x4C + 4 * i))) return false;
    const qsizetype perSector = sectorBytes_ / 4;
    quint32 next = U32At(file_, 0x44);
    for (quint32 steps = 0; next != kEndOfChain && next != kFreeSector; ++steps) {
      const QByteArrayView s = Sector(next);
      if (steps >= sectors_ || s.size() != sectorBytes_) return false;
      for (qsizetype i = 0; i + 1 < perSector; ++i)
        if (!take(qFromLittleEndian<quint32>(s.data() + 4 * i))) return false;
      next = qFromLittleEndian<quint32>(s.data() + 4 * (perSector - 1));
    }
    fat_.reserve(fatSectors.size() * perSector);
    for (quint32 id : fatSectors) {
      const QByteArrayView s = Sector(id);
      for (qsizetype i = 0; i + 4 <= s.size(); i += 4)
        fat_.push_back(qFromLittleEndian<quint32>(s.data() + i));
    }
    return !fat_.empty();
  }

  // The bytes of the chain from `start`, cut to `size` (the whole chain
  // when negative); false when it breaks off, loops or is shorter.
  bool Chain(quint32 start, qsizetype size, QByteArray* out) const {
    out->clear();
    const qsizetype want = size < 0 ? file_.size() : size;
    quint32 id = start;
    for (quint32 steps = 0; id != kEndOfChain && out->size() < want; ++steps) {
      if (steps >= sectors_ || id >= fat_.size()) return false;
      const QByteArrayView s = Sector(id);
      if (s.isEmpty()) return false;
      out->append(s.first(qMin(s.size(), want - out->size())));
      id = fat_[id];
    }
    return size < 0 || out->size() == size;
  }

  bool Directory() {
    if (!Chain(U32At(file_, 0x30), -1, &dir_) || dir_.size() < kEntryBytes) return false;
    entries_ = quint32(dir_.size() / kEntryBytes);
    return dir_[0x42] == 5;  // the root
  }

  bool NameIs(quint32 entry, QStringView name) const {
    const qsizetype at = qsizetype(entry) * kEntryBytes;
    const int bytes = qFromLittleEndian<quint16>(dir_.constData() + at + 0x40);
    if (bytes < 2 || bytes > 64 || bytes % 2) return false;
    const QString own =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(dir_.constData() + at), bytes / 2 - 1);
    return own.compare(name, Qt::CaseInsensitive) == 0;
  }

  // A stream of the root storage by its name: a walk over the tree of the
  // root's children that visits no entry twice.
  quint32 Find(QStringView name) const {
    std::vector<bool> seen(entries_, false);
    std::vector<quint32> todo{U32At(dir_, 0x4C)};
    while (!todo.empty()) {
      const quint32 e = todo.back();
      todo.pop_back();
      if (e >= entries_ || seen[e]) continue;
      seen[e] = true;
      const qsizetype at = qsizetype(e) * kEntryBytes;
      if (dir_[at + 0x42] == 2 && NameIs(e, name)) return e;
      todo.push_back(U32At(dir_, at + 0x44));
      todo.push_back(U32At(dir_, at + 0x48));
    }
    return kNoEntry;
  }

  // A stream shorter than the cutoff: in small sectors of the root's
  // stream, chained by their own table.
  bool MiniStream(quint32 start, qsizetype size, QByteArray* out) const {
    QByteArray container, miniFat;
    const quint32 rootSize = U32At(dir_, 0x78);
    if (!Chain(U32At(dir_, 0x74), qMin<qsizetype>(rootSize, file_.size()), &container) ||
        !Chain(U32At(file_, 0x3C), -1, &miniFat))
      return false;
    const quint32 miniSectors = quint32(container.size() / 64);
    const quint32 links = quint32(miniFat.size() / 4);
    out->clear();
    quint32 id = start;
    for (quint32 steps = 0; id != kEndOfChain && out->size() < size; ++steps) {
      if (steps >= miniSectors || id >= miniSectors || id >= links) return false;
      out->append(container.constData() + qsizetype(id) * 64,
                  qMin<qsizetype>(64, size - out->size()));
      id = U32At(miniFat, qsizetype(id) * 4);
    }
    return out->size() == size;
  }

  const QByteArray& file_;
  int version_ = 0;
  qsizetype sectorBytes_ = 512;
  quint32 sectors_ = 0;
  quint32 miniCutoff_ = 4096;
  std::vector<quint32> fat_;
  QByteArray dir_;
  quint32 entries_ = 0;
};

}  // namespace

bool XlsWorkbookStream(const QByteArray& file, QByteArray* stream, QString* error) {
  return Storage(file).Read(stream, error);
}

}  // namespace platform
