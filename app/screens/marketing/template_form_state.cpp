/*
 * Keeps the form's values as typed and turns them into one request. The base class receives a
 * check and a save call: the check parses the variables and brings the HTML up to date, and the
 * save call sends what body() builds, by PUT for a template with an id and by POST for a new one.
 * body() converts nothing itself, so the check has to come first.
 */
#include "screens/marketing/template_form_state.h"

#include "api/api_client.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"

#define L QStringLiteral

namespace orvo {

TemplateFormState::TemplateFormState(templates::Channel channel, std::optional<QJsonObject> tpl, QObject* parent)
    : SavingFormState(parent), m_channel(std::move(channel))
{
    if (tpl) {
        m_id = asInt(tpl->value(L("id")));
        name = asString(tpl->value(L("template_name")));
        category = asString(tpl->value(L("category")));
        subject = asString(tpl->value(L("subject")));
        content = asString(tpl->value(m_channel.bodyKey()));
        html = asString(tpl->value(L("body_html")));
        // Set directly and not through setVisual(), so it does not count as typed in: a template
        // saved without edits to its HTML sends it as it came.
        visual = templates::stripHtml(html);
        variables = templates::variablesForEditor(tpl->value(L("variables")));
        active = templates::isActive(*tpl);
    }
    setCheck([this] { return check(); });
    setSaveCall([this]() -> QCoro::Task<QJsonObject> {
        OrderedJsonObject sent = body().value_or(OrderedJsonObject());
        if (m_id)
            return ApiClient::instance().put(m_channel.recordPath(*m_id), std::move(sent));
        return ApiClient::instance().post(m_channel.endpoint(), std::move(sent));
    });
}

const QStringList& TemplateFormState::placeholders()
{
    static const QStringList all{L("{first_name}"), L("{last_name}"), L("{full_name}"),
                                 L("{company}"),    L("{email}"),     L("{mobile}")};
    return all;
}

// A negative position means the end, larger ones are cut to `size`, and reversed ends are swapped:
// for a size of 5, (-1, -1) gives (5, 5) and (4, 2) gives (2, 4).
std::pair<int, int> TemplateFormState::insertSpan(int size, int start, int end)
{
    int from = start < 0 ? size : std::min(start, size);
    int to = end < 0 ? size : std::min(end, size);
    if (from > to)
        std::swap(from, to);
    return {from, to};
}

InsertedText TemplateFormState::insertInto(const QString& text, int start, int end, const QString& insert)
{
    const auto [from, to] = insertSpan(int(text.size()), start, end);
    QString next = text;
    next.replace(from, to - from, insert);
    return {next, from + int(insert.size())};
}

void TemplateFormState::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    if (m_mode == Mode::visual) {
        syncVisualToHtml();
    } else if (mode == Mode::visual) {
        visual = templates::stripHtml(html);
        m_visualDirty = false;
    }
    m_mode = mode;
    // Emitted last, as the dialog's renderMode() reads the new mode and the converted texts at
    // once.
    Q_EMIT changed();
}

void TemplateFormState::setVisual(const QString& text)
{
    if (text == visual)
        return;
    visual = text;
    m_visualDirty = true;
}

void TemplateFormState::syncVisualToHtml()
{
    // The conversion replaces the whole HTML, so merely looking at the visual text must not start
    // it.
    if (!m_visualDirty)
        return;
    html = templates::plainToHtml(visual);
    m_visualDirty = false;
}

void TemplateFormState::setVariables(const QString& text)
{
    variables = text;
    if (m_varsError) {
        m_varsError.reset();
        Q_EMIT changed();
    }
}

// Name, subject and category go out trimmed, the message and the HTML as typed.
std::optional<OrderedJsonObject> TemplateFormState::body() const
{
    const std::optional<QJsonValue> vars = templates::parseVariables(variables);
    if (!vars)
        return std::nullopt;
    OrderedJsonObject b;
    b.insert(L("template_name"), name.trimmed());
    if (m_channel.isEmail()) {
        b.insert(L("subject"), subject.trimmed());
        b.insert(L("body_text"), content);
        b.insert(L("body_html"), html);
        b.insert(L("variables"), *vars);
        b.insert(L("category"), category.trimmed());
    } else if (m_channel.mode == QLatin1String("viber")) {
        b.insert(L("content"), content);
        b.insert(L("variables"), *vars);
        b.insert(L("category"), category.trimmed());
    } else {
        b.insert(L("content"), content);
        b.insert(L("category"), category.trimmed());
        b.insert(L("variables"), *vars);
    }
    b.insert(L("is_active"), active);
    return b;
}

bool TemplateFormState::check()
{
    // Bad JSON ends the check here, so a blank name is reported only on a later try.
    if (!templates::parseVariables(variables)) {
        m_varsError = i18n::trM(L("mkt2.invalidVarsJson"));
        Q_EMIT changed();
        return false;
    }
    // Only this mode can hold unconverted typing, since setMode() converts on leaving it.
    if (m_channel.isEmail() && m_mode == Mode::visual)
        syncVisualToHtml();
    return checkFields(name.trimmed().isEmpty() ? QStringList{L("template_name")} : QStringList{});
}

}  // namespace orvo
