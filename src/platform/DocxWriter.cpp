#include "platform/DocxWriter.h"

#include "platform/WholeFile.h"

#include <zip.h>

#include <pugixml.hpp>
#include <sstream>

namespace platform {
namespace {

const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

const char kRootRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/>"
    "</Relationships>";

const char* alignValue(ParagraphAlign a) {
  switch (a) {
    case ParagraphAlign::Center:
      return "center";
    case ParagraphAlign::Right:
      return "right";
    // WordprocessingML calls justified text "both".
    case ParagraphAlign::Justify:
      return "both";
    default:
      return "left";
  }
}

// Builds a zip archive in a memory buffer: Add for each part, then Finish once. After Finish has
// closed the archive, Add returns false.
class ZipOut {
 public:
  ZipOut() {
    zip_error_init(&err_);
    src_ = zip_source_buffer_create(nullptr, 0, 0, &err_);
    if (!src_) return;
    // The archive takes over one reference to the source and zip_close releases it. This second
    // reference keeps the buffer readable in Finish.
    zip_source_keep(src_);
    zip_ = zip_open_from_source(src_, ZIP_TRUNCATE, &err_);
  }
  ~ZipOut() {
    // Still set when Finish was not reached or zip_close failed; discarding frees the archive
    // without writing it.
    if (zip_) zip_discard(zip_);
    if (src_) zip_source_free(src_);
    zip_error_fini(&err_);
  }
  bool Add(const char* name, const QByteArray& data) {
    if (!zip_) return false;
    // libzip reads the bytes only in zip_close and does not copy them here. Growth of the vector
    // moves the QByteArray objects but not their heap data, so earlier pointers stay good.
    parts_.push_back(data);  // kept alive until the archive is closed
    const QByteArray& kept = parts_.back();
    zip_source_t* s = zip_source_buffer(zip_, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!s) return false;
    if (zip_file_add(zip_, name, s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      // zip_file_add owns the source only when it succeeds.
      zip_source_free(s);
      return false;
    }
    return true;
  }
  bool Finish(QByteArray* out) {
    if (!zip_) return false;
    if (zip_close(zip_) != 0) return false;
    // zip_close has freed the handle, so the destructor must not discard it again.
    zip_ = nullptr;
    zip_stat_t st;
    if (zip_source_stat(src_, &st) != 0 || zip_source_open(src_) != 0) return false;
    out->resize(qsizetype(st.size));
    const zip_int64_t n = zip_source_read(src_, out->data(), st.size);
    zip_source_close(src_);
    return n == zip_int64_t(st.size);
  }

 private:
  zip_error_t err_;
  zip_source_t* src_ = nullptr;
  zip_t* zip_ = nullptr;
  std::vector<QByteArray> parts_;
};

}  // namespace

// One paragraph exists from the start and none is ever removed, so paragraphs_.back() is valid
// everywhere.
DocxDocument::DocxDocument() { paragraphs_.emplace_back(); }

void DocxDocument::TypeText(const QString& text) {
  QString pending;
  // Moves the gathered characters into the last run, or into a new one when the paragraph is empty
  // or ends in a page break, since a page-break run is written without its text.
  auto flush = [&] {
    if (pending.isEmpty()) return;
    auto& runs = paragraphs_.back().runs;
    if (!runs.empty() && !runs.back().pageBreak)
      runs.back().text += pending;
    else
      runs.push_back({pending, false});
    pending.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r' || c == u'\n') {
      flush();
      // CR LF counts as one break: "a\r\nb" gives the paragraphs "a" and "b", while "a\n\nb"
      // leaves an empty one between them.
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
      Paragraph next;
      next.align = paragraphs_.back().align;
      paragraphs_.push_back(next);
    } else {
      pending += c;
    }
  }
  flush();
}

void DocxDocument::SetAlignment(ParagraphAlign align) { paragraphs_.back().align = align; }

void DocxDocument::InsertPageBreak() { paragraphs_.back().runs.push_back({QString(), true}); }

QByteArray DocxDocument::DocumentXml() const {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  auto root = doc.append_child("w:document");
  root.append_attribute("xmlns:w") = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  auto body = root.append_child("w:body");
  for (const Paragraph& p : paragraphs_) {
    auto para = body.append_child("w:p");
    // The schema wants w:pPr ahead of the runs in a paragraph.
    para.append_child("w:pPr").append_child("w:jc").append_attribute("w:val") = alignValue(p.align);
    for (const Run& r : p.runs) {
      auto run = para.append_child("w:r");
      if (r.pageBreak) {
        run.append_child("w:br").append_attribute("w:type") = "page";
      } else {
        auto t = run.append_child("w:t");
        // Without this, spaces at the start or end of a run may be dropped by the reader.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(r.text.toUtf8().constData());
      }
    }
  }
  // The section properties must be the last child of the body. Page sizes are in twentieths of a
  // point, so 11906 is about 595.3 pt, or 210 mm.
  auto sect = body.append_child("w:sectPr");
  auto size = sect.append_child("w:pgSz");
  size.append_attribute("w:w") = "11906";  // A4
  size.append_attribute("w:h") = "16838";
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return QByteArray::fromStdString(out.str());
}

QByteArray DocxDocument::ToDocx(QString* error) const {
  ZipOut zip;
  QByteArray out;
  // The chain stops at the first step that fails, and the empty result is what Save takes as
  // failure.
  if (!zip.Add("[Content_Types].xml", QByteArray(kContentTypes)) ||
      !zip.Add("_rels/.rels", QByteArray(kRootRels)) ||
      !zip.Add("word/document.xml", DocumentXml()) || !zip.Finish(&out)) {
    if (error) *error = QStringLiteral("无法生成文档内容。");
    return {};
  }
  return out;
}

bool DocxDocument::Save(const QString& path, QString* error) const {
  const QByteArray data = ToDocx(error);
  if (data.isEmpty()) return false;
  return WriteWholeFile(path, data, error);
}

}  // namespace platform
