#pragma once

// The media a page editor has chosen for its assistant: the chosen files of the media library,
// in the order they were chosen, and one instruction per media type and category, in the order
// each was first written. The editor owns one for its whole life; the media picker changes it in
// place, and the assistant's request and the page's save read it as one summary text.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace orvo {

class PageMedia {
public:
    using File = std::pair<qint64, QJsonObject>;
    using Prompt = std::pair<QString, QString>;

    // The chosen files as (id, file object), oldest choice first.
    const QList<File>& selected() const { return m_selected; }
    int selectedCount() const { return int(m_selected.size()); }
    bool isSelected(qint64 id) const;
    // Chooses `file` under its id: a new id goes to the end, a chosen one keeps its place and
    // takes the newer object.
    void select(const QJsonObject& file);
    void unselect(qint64 id);
    // Unchooses a chosen file, chooses another one.
    void toggle(const QJsonObject& file);

    // The instructions as (key, text), in the order each key was first written.
    const QList<Prompt>& prompts() const { return m_prompts; }
    // The text stored under `key`; empty without one.
    QString prompt(const QString& key) const;
    // Stores `text` whole (an empty text too) under `key`, which keeps its first place.
    void setPrompt(const QString& key, const QString& text);

private:
    QList<File> m_selected;
    QList<Prompt> m_prompts;
};

// A media file's id as the picker keys it: an integer unchanged, another number truncated, a
// numeric text parsed, anything else 0 (so files without an id share one entry).
qint64 mediaFileId(const QJsonObject& file);

// The key of the instruction of a media type and category: "image_12"; "image_0" without one.
QString mediaPromptKey(const QString& mediaType, std::optional<qint64> categoryId);

// What the assistant is told of the chosen media: "Media files:" and one line per chosen file
// ("- " address " (" name ")"), then one "Instruction [key]: text" line per instruction that is not
// blank, the text as typed; the whole trimmed, so without a final line break. Empty when nothing
// is chosen or written.
QString buildMediaSummary(const PageMedia& media);

}  // namespace orvo
