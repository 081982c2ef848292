#pragma once
// What a modeless window stores on 确定: it keeps what it loaded, and a field
// is written only when its user changed it. A field another window changed
// meanwhile keeps that change; one changed in both places (to different
// values) is refused and named in one message.

#include <QList>
#include <QString>
#include <QStringList>

namespace zu {

class EditedFields {
 public:
  // Whether to store a field its user changed (`here`) while other windows
  // did or did not (`elsewhere`); false, and the field noted, when both did.
  bool Take(const QString& caption, bool here, bool elsewhere) {
    if (here && elsewhere) note(caption);
    return here && !elsewhere;
  }

  // The value to store: `edited` when the user changed it from `loaded` and
  // the model still holds `loaded` (or already `edited`), else `now`.
  template <class T>
  T Merge(const QString& caption, const T& loaded, const T& now, const T& edited) {
    if (edited == now) return now;
    return Take(caption, edited != loaded, now != loaded) ? edited : now;
  }

  // Merge() entry by entry (a slot list): an entry changed in both places
  // keeps the model's and notes the field once.
  template <class T>
  QList<T> MergeEach(const QString& caption, const QList<T>& loaded, const QList<T>& now,
                     const QList<T>& edited) {
    QList<T> out = now;
    bool clash = false;
    for (qsizetype i = 0; i < out.size() && i < edited.size(); ++i) {
      const T before = i < loaded.size() ? loaded[i] : T{};
      if (edited[i] == before || edited[i] == out[i]) continue;
      if (out[i] == before)
        out[i] = edited[i];
      else
        clash = true;
    }
    if (clash) note(caption);
    return out;
  }

  const QStringList& Refused() const { return refused_; }
  // Says once which fields were refused and why; false when none was.
  bool TellRefused() const;

 private:
  void note(const QString& caption) {
    if (!refused_.contains(caption)) refused_.append(caption);
  }
  QStringList refused_;
};

}  // namespace zu
