#pragma once

// Where the texts on screen came from, for the views that keep showing a text after the
// language changes (an open dialog): every lookup notes its text and key, and after a switch the
// texts the language before gave are found and remade in the new one.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace orvo::i18n {

// The text `text` in the current language when the language in effect before the last switch
// gave it: a looked-up text (with a tail of no letters after it, " *", ":"), a count's text, or
// one whose placeholders were filled ("{n} selected"), remade with the same values. Nothing for
// any other text (one typed, one from the server, one with no words of the program's).
std::optional<QString> retranslated(const QString& text);

namespace detail {

// The lookup tables a key was looked up in, each remade through its own lookup.
enum class LookupTable { main, contacts, marketing, automation, website };

// Noted by the lookups: `text` was what `key` gave (with `counts` filled in by a count lookup;
// `single` for trCount's one count).
void noteLookup(const QString& text, const QString& key, LookupTable table);
void noteCounted(const QString& text, const QString& key, const QList<std::pair<QString, qint64>>& counts, bool single);
// The language changed: what was noted so far is the language before's.
void turnLookupRecord();
// Nothing noted in any language (a test's fresh start).
void clearLookupRecord();

}  // namespace detail

}  // namespace orvo::i18n
