// The results of executed actions, the whole content of an assistant bubble.

#include "screens/assistant/ai_chat_changes.h"

#include "models/json_readers.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvo::assistant {

namespace {

// For icons in a fixed colour, painted once into a pixmap; the skipped icon below is bound to a
// theme token instead.
QLabel* iconLabel(const QString& glyph, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icons::pixmap(glyph, colour, size));
    return label;
}

}  // namespace

// Goes over the results twice: first to settle the tone of the header, which stands above the
// rows, then to add one row per result in array order. An empty array gives a header in the
// success tone and no rows. The labels belong to the returned view, which belongs to the parent.
QWidget* makeExecResultsView(const QJsonArray& results, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("execResults"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    bool anyFailed = false;
    // One failure is enough and later results cannot undo it. Success plus skipped keeps the
    // success tone; success plus failed turns the header to the warning tone.
    for (const QJsonValue& result : results)
        anyFailed = anyFailed || asString(result.toObject().value(QStringLiteral("status"))) == QLatin1String("failed");
    const QColor tone(anyFailed ? kWarningRgb : kSuccessRgb);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(iconLabel(anyFailed ? QStringLiteral("warning") : QStringLiteral("check_circle"), tone, 16, view), 0, Qt::AlignTop);
    auto* title = ui::plainLabel(execResultLine(results), view);
    title->setObjectName(QStringLiteral("execResultLine"));
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 13.5, QFont::Bold));
    setStyleProperty(title, "tone", anyFailed ? QStringLiteral("warning") : QStringLiteral("success"));
    header->addWidget(title, 1);
    column->addLayout(header);

    for (const QJsonValue& value : results) {
        const QJsonObject result = value.toObject();
        const QString status = asString(result.value(QStringLiteral("status")));
        // The action name is the fallback for the description, so a result without a description
        // can still be recognised.
        QString text = asString(result.value(QStringLiteral("description")), asString(result.value(QStringLiteral("action"))));
        const QString message = asString(result.value(QStringLiteral("message")));
        // The dash appears only when there is a message: "Rename list" with "Done" reads "Rename
        // list — Done", and with an empty message just "Rename list".
        if (!message.isEmpty())
            text += QStringLiteral(" — ") + message;
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        if (status == QLatin1String("success"))
            row->addWidget(iconLabel(QStringLiteral("check_circle"), QColor(kSuccessRgb), 14, view), 0, Qt::AlignTop);
        else if (status == QLatin1String("failed"))
            row->addWidget(iconLabel(QStringLiteral("cancel"), QColor(kErrorRgb), 14, view), 0, Qt::AlignTop);
        else {
            // Any status other than "success" and "failed" ends here, so a missing or unfamiliar
            // one is drawn as skipped.
            auto* skipped = new QLabel(view);
            icons::bindLabel(skipped, QStringLiteral("fast_forward"), Token::muted, 14);
            row->addWidget(skipped, 0, Qt::AlignTop);
        }
        auto* line = ui::plainLabel(text, view);
        line->setObjectName(QStringLiteral("execResult"));
        line->setWordWrap(true);
        row->addWidget(line, 1);
        column->addLayout(row);
    }
    return view;
}

}  // namespace orvo::assistant
