#pragma once
// What the school in memory holds, by structure: the heap blocks of its
// lists and texts, each block counted once however many values share it,
// and charged to the first structure met that holds it.

#include <QtGlobal>
#include <array>

namespace zu {
struct School;
}

namespace zu::test {

enum class HeldPart {
  CellRecords,    // the class cell lists
  CellTexts,      // the texts of the cells and their batch marks
  ClassSubjects,  // the class subject lists, their codes and lesson-type lists
  TeacherLists,   // the teachers' occupancy lists
  OtherTexts,     // every other text
  OtherLists,     // every other list
  Count
};

struct HeldCount {
  qint64 bytes = 0;   // heap bytes of the blocks, malloc's own words included
  qint64 blocks = 0;  // distinct heap blocks
  qint64 values = 0;  // values that hold a block (a shared block counts each)
};

struct SchoolMemory {
  std::array<HeldCount, size_t(HeldPart::Count)> parts{};
  const HeldCount& operator[](HeldPart p) const { return parts[size_t(p)]; }
  qint64 Bytes() const;
};

SchoolMemory MeasureSchool(const School& school);

// The name of a part, for print-outs.
const char* HeldPartName(HeldPart p);

}  // namespace zu::test
