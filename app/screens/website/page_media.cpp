/*
 * Keeps the chosen media files and the instructions as lists of key and value pairs, and turns
 * both into the text sent with a save. Lookups go through findKey(), so a key appears once and
 * entries keep the order in which they were first added.
 */
#include "screens/website/page_media.h"

#include "models/json_readers.h"

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

// The list type is deduced with its constness, so const methods get read-only iterators while
// select() and setPrompt() can write through theirs.
template <typename List, typename Key>
auto findKey(List& list, const Key& key)
{
    return std::find_if(list.begin(), list.end(), [&key](const auto& entry) { return entry.first == key; });
}

}  // namespace

bool PageMedia::isSelected(qint64 id) const
{
    return findKey(m_selected, id) != m_selected.end();
}

void PageMedia::select(const QJsonObject& file)
{
    const qint64 id = mediaFileId(file);
    const auto at = findKey(m_selected, id);
    // A file chosen again is replaced in place and keeps its position in the summary.
    if (at != m_selected.end())
        at->second = file;
    else
        m_selected.append({id, file});
}

void PageMedia::unselect(qint64 id)
{
    const auto at = findKey(m_selected, id);
    if (at != m_selected.end())
        m_selected.erase(at);
}

void PageMedia::toggle(const QJsonObject& file)
{
    const qint64 id = mediaFileId(file);
    if (isSelected(id))
        unselect(id);
    else
        select(file);
}

QString PageMedia::prompt(const QString& key) const
{
    const auto at = findKey(m_prompts, key);
    return at != m_prompts.end() ? at->second : QString();
}

void PageMedia::setPrompt(const QString& key, const QString& text)
{
    const auto at = findKey(m_prompts, key);
    if (at != m_prompts.end())
        at->second = text;
    else
        m_prompts.append({key, text});
}

qint64 mediaFileId(const QJsonObject& file)
{
    return asInt(file.value(QLatin1String("id")));
}

QString mediaPromptKey(const QString& mediaType, std::optional<qint64> categoryId)
{
    // No category is written as 0: "image" without one gives "image_0", the same key as category
    // 0.
    return mediaType + QLatin1Char('_') + QString::number(categoryId.value_or(0));
}

QString buildMediaSummary(const PageMedia& media)
{
    QString text;
    if (!media.selected().isEmpty()) {
        text += L("Media files:\n");
        for (const PageMedia::File& file : media.selected())
            text += L("- ") + asString(file.second.value(QLatin1String("file_url"))) + L(" (")
                    + asString(file.second.value(QLatin1String("original_name"))) + L(")\n");
    }
    for (const PageMedia::Prompt& prompt : media.prompts()) {
        // setPrompt() keeps blank texts as entries, so they are skipped here.
        if (!prompt.second.trimmed().isEmpty())
            text += L("Instruction [") + prompt.first + L("]: ") + prompt.second + QLatin1Char('\n');
    }
    return text.trimmed();
}

}  // namespace orvo
