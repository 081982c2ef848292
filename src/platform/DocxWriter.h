#pragma once
// A small word-processor document written as .docx (Office Open XML): text
// typed at the end of the document, paragraph alignment and page breaks,
// the operations the programs' document exports need.

#include <QString>
#include <vector>

namespace platform {

enum class ParagraphAlign { Left = 0, Center = 1, Right = 2, Justify = 3 };

class DocxDocument {
 public:
  struct Run {
    QString text;  // empty for a page break
    bool pageBreak = false;
  };
  struct Paragraph {
    ParagraphAlign align = ParagraphAlign::Left;
    std::vector<Run> runs;
  };

  DocxDocument();

  // Types text at the insertion point (always the end). CR LF, a lone CR or
  // a lone LF ends the paragraph; the new one takes the current alignment.
  void TypeText(const QString& text);
  // Sets the alignment of the paragraph at the insertion point, and so of
  // the paragraphs typed after it.
  void SetAlignment(ParagraphAlign align);
  // A page break at the insertion point; typing goes on after it.
  void InsertPageBreak();

  const std::vector<Paragraph>& Paragraphs() const { return paragraphs_; }

  // The document.xml part.
  QByteArray DocumentXml() const;
  // The whole package.
  QByteArray ToDocx(QString* error = nullptr) const;
  // Writes the package under `path` through a temporary file in the same
  // folder, so a failed save leaves an old file whole.
  bool Save(const QString& path, QString* error = nullptr) const;

 private:
  std::vector<Paragraph> paragraphs_;
};

}  // namespace platform
