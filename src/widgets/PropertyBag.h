#pragma once
// A design's saved properties: keys in the order they were written, each
// value left out when it equals its default, read back with the same
// defaults.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace zu {

class PropertyBag {
 public:
  // The value under the key, or `fallback` when the key is missing.
  QVariant Read(const QString& key, const QVariant& fallback) const {
    for (const auto& [k, v] : entries_)
      if (k == key) return v;
    return fallback;
  }
  quint32 ReadColor(const QString& key, quint32 fallback) const {
    return Read(key, fallback).toUInt();
  }
  qint32 ReadInt(const QString& key, qint32 fallback) const { return Read(key, fallback).toInt(); }
  bool ReadFlag(const QString& key, bool fallback) const { return Read(key, fallback).toBool(); }
  QString ReadText(const QString& key, const QString& fallback) const {
    return Read(key, fallback).toString();
  }
  // Stores the value unless it equals the default.
  void Write(const QString& key, const QVariant& value, const QVariant& fallback) {
    if (value == fallback) return;
    for (auto& [k, v] : entries_)
      if (k == key) {
        v = value;
        return;
      }
    entries_.append({key, value});
  }
  // Sets a value whatever its default (a design written by hand).
  void Set(const QString& key, const QVariant& value) { Write(key, value, QVariant()); }
  QStringList Keys() const {
    QStringList keys;
    for (const auto& e : entries_) keys.append(e.first);
    return keys;
  }

 private:
  QList<std::pair<QString, QVariant>> entries_;
};

}  // namespace zu
