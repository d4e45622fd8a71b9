// The change table of a pending batch under the assistant message that brought it.

#include "screens/assistant/ai_chat_changes.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvo::assistant {

namespace {

class ChangesTable : public QWidget {
public:
    ChangesTable(AiChatOverlayState& state, const QJsonObject& batch, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("changesTable"));
        setProperty("batchId", batch.value(QStringLiteral("batch_id")).toVariant());
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 12);
        column->setSpacing(8);
        const QJsonArray items = batch.value(QStringLiteral("items")).toArray();
        auto* count = ui::plainLabel(QString::number(items.size()) + QLatin1Char(' ') + i18n::tr(QStringLiteral("ai.changesCount")), this);
        count->setObjectName(QStringLiteral("changesCount"));
        count->setProperty("tone", QStringLiteral("muted"));
        column->addWidget(count, 0, Qt::AlignRight);

        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const int index = AiChatOverlayState::itemIndex(item.value(QStringLiteral("index")));
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            auto* box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("changeSelected"));
            box->setChecked(state.selected().contains(index));
            const QString description = asString(item.value(QStringLiteral("description")));
            box->setAccessibleName(description);
            QPointer<AiChatOverlayState> owner(&state);
            connect(box, &QCheckBox::toggled, this, [owner, index](bool on) {
                if (owner)
                    owner->setItemSelected(index, on);
            });
            m_boxes.append({index, box});
            row->addWidget(box, 0, Qt::AlignTop);
            auto* number = ui::plainLabel(QString::number(index + 1), this);
            number->setProperty("tone", QStringLiteral("muted"));
            row->addWidget(number, 0, Qt::AlignTop);
            auto* text = ui::plainLabel(description, this);
            text->setObjectName(QStringLiteral("changeDescription"));
            text->setWordWrap(true);
            row->addWidget(text, 1);
            column->addLayout(row);
        }

        auto* buttons = new QWidget(this);
        auto* flow = new FlowLayout(buttons, 8, 8);
        flow->setContentsMargins(0, 4, 0, 0);
        auto* apply = new QPushButton(i18n::tr(QStringLiteral("ai.apply")), buttons);
        apply->setObjectName(QStringLiteral("applyChanges"));
        setStyleProperty(apply, "variant", QStringLiteral("success"));
        auto* reject = new QPushButton(i18n::tr(QStringLiteral("ai.reject")), buttons);
        reject->setObjectName(QStringLiteral("rejectChanges"));
        setStyleProperty(reject, "variant", QStringLiteral("outlined"));
        setStyleProperty(reject, "tone", QStringLiteral("danger"));
        for (QPushButton* button : {apply, reject}) {
            button->setAutoDefault(true);
            flow->addWidget(button);
        }
        QPointer<AiChatOverlayState> owner(&state);
        connect(apply, &QPushButton::clicked, this, [owner] {
            if (owner)
                spawn(owner->applyChanges());
        });
        connect(reject, &QPushButton::clicked, this, [owner] {
            if (owner)
                spawn(owner->rejectChanges());
        });
        column->addWidget(buttons);
        connect(&state, &AiChatOverlayState::selectionChanged, this, [this, owner] {
            if (!owner)
                return;
            for (const auto& [index, box] : m_boxes) {
                const QSignalBlocker quiet(box);
                box->setChecked(owner->selected().contains(index));
            }
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(T::border(), 1));
        p.setBrush(T::card());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    QList<std::pair<int, QCheckBox*>> m_boxes;
};

}  // namespace

QWidget* makeChangesTable(AiChatOverlayState& state, const QJsonObject& batch, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(new ChangesTable(state, batch, box));
    return box;
}

}  // namespace orvo::assistant
