// The change table of a pending batch under the assistant message that brought it: the items with
// their selection, the correction of one item's text in place, and the apply and reject buttons.

#include "i18n/counts.h"
#include "screens/assistant/ai_chat_changes.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/change_item_edit.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace orvo::assistant {

namespace {

const QString kDescription = QStringLiteral("description");
// Narrower than this, an item's edit puts the description's head above the field.
constexpr int kInlineEditWidth = 240;

// A change's description: it wraps, a long address or number breaks inside itself, and past a
// few lines it is cut with the whole text as tool tip.
ElidedLabel* descriptionLabel(const QString& description, QWidget* parent)
{
    auto* text = new ElidedLabel(description, parent);
    text->setObjectName(QStringLiteral("changeDescription"));
    text->setMaxLines(4);
    return text;
}

// A small bold label on a rounded background: an action's badge, or the muted chip of an entity
// type (no colours given: the muted text on the field colour, following the theme).
class TagLabel : public QLabel {
public:
    TagLabel(const QString& text, std::optional<QColor> ink, std::optional<QColor> background, bool bold, QWidget* parent)
        : QLabel(text, parent), m_background(background)
    {
        // The text can be an action or entity code as the server sent it; plain text shows
        // characters such as "<" as they are instead of reading them as markup.
        setTextFormat(Qt::PlainText);
        setContentsMargins(7, 2, 7, 2);
        setFont(ui::sizedFont(font(), 11, bold ? QFont::Bold : QFont::Normal));
        if (ink) {
            QPalette look = palette();
            look.setColor(QPalette::WindowText, *ink);
            setPalette(look);
        } else {
            setProperty("tone", QStringLiteral("muted"));
        }
        // The tag stays at the size of its text, so a narrow table takes the width from the
        // description, which can wrap.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QLabel opens its own: two painters must not
            // be active on one widget.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            // The fallback colour is read at each paint, so a tag without its own background
            // follows a theme change.
            p.setBrush(m_background.value_or(T::field()));
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        QLabel::paintEvent(event);
    }

private:
    std::optional<QColor> m_background;
};

// A holder as high as its wrapped content needs at its width, whatever share its column's layout
// would give it by size hints.
class FitHeight : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        fit();
    }
    bool event(QEvent* event) override
    {
        const bool done = QWidget::event(event);
        // A layout request comes when the content changes without a new width, for example when
        // renderText() swaps a label for the edit field.
        if (event->type() == QEvent::LayoutRequest)
            fit();
        return done;
    }

private:
    void fit()
    {
        // The answer is -1 when the layout has no height that depends on width, hence the test for
        // a positive value. The comparison with the current minimum stops a loop, because setting
        // the minimum asks for a layout again, which leads back here. The minimum follows the
        // content both ways, so it also shrinks once the text needs fewer lines.
        const int needed = heightForWidth(width());
        if (needed > 0 && needed != minimumHeight())
            setMinimumHeight(needed);
    }
};

// The edit field: Escape abandons the edit (and goes no further), Enter and leaving it save.
class ChangeEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Both callbacks may be empty and are tested before each call. They run inside this field's
    // own event handling, so whoever sets them must not delete the field at once; renderText()
    // uses deleteLater() for that.
    std::function<void()> onSave;
    std::function<void()> onAbandon;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            if (onAbandon)
                onAbandon();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // The base class is skipped, so returnPressed is not emitted and the key does not
            // travel on to a parent widget.
            event->accept();
            if (onSave)
                onSave();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // A press beside the field saves the edit; another window taking the keyboard does not.
        // The save runs once the press is handled, never while the table is being torn down.
        if (!onSave || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return;
        // The field is the timer's context: if it is destroyed first, the callback is dropped with
        // it.
        QTimer::singleShot(0, this, [this] {
            if (onSave)
                onSave();
        });
    }
};

// Holds its own copy of the batch's items and mirrors the selection kept in the state. Ticks go to
// the state, and its selectionChanged signal brings them back through renderSelection(). An edit
// runs from startEdit() to saveEdit() or endEdit(), one row at a time, and renderText() rebuilds
// just that row. Rows are created in the constructor and never added or removed later, so a
// position stays valid as long as the table lives.
class ChangesTable : public FitHeight {
public:
    ChangesTable(AiChatOverlayState& state, const QJsonObject& batch, QWidget* parent)
        : FitHeight(parent), m_state(&state), m_items(batch.value(QStringLiteral("items")).toArray())
    {
        setObjectName(QStringLiteral("changesTable"));
        setProperty("batchId", batch.value(QStringLiteral("batch_id")).toVariant());
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 12);
        column->setSpacing(8);

        auto* header = new QHBoxLayout;
        header->setSpacing(6);
        m_all = new QCheckBox(i18n::tr(QStringLiteral("ai.selectAll")), this);
        m_all->setObjectName(QStringLiteral("selectAllChanges"));
        // "Select all" keeps its whole label; in a narrow table the count wraps instead.
        m_all->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        header->addWidget(m_all);
        header->addStretch(1);
        auto* count = ui::plainLabel(i18n::trCount(QStringLiteral("ai.changesCount"), m_items.size()), this);
        count->setObjectName(QStringLiteral("changesCount"));
        count->setProperty("tone", QStringLiteral("muted"));
        count->setWordWrap(true);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->addWidget(count);
        column->addLayout(header);
        connect(m_all, &QCheckBox::toggled, this, [this](bool on) {
            if (m_state)
                m_state->setAllSelected(on);
        });

        for (int position = 0; position < m_items.size(); ++position) {
            Row row;
            row.position = position;
            // Position and index are different numbers. Position is the place in m_items and
            // serves for edits; index is the item's own field and serves for the selection. If the
            // second item carries index 5, ticking it calls setItemSelected(5, on), its number
            // reads 6, and saving its text calls setPendingItem(1, item).
            row.index = AiChatOverlayState::itemIndex(m_items.at(position).toObject().value(QStringLiteral("index")));
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            row.box = new QCheckBox(this);
            row.box->setObjectName(QStringLiteral("changeSelected"));
            // Copied for the lambda, which outlives the local row.
            const int index = row.index;
            connect(row.box, &QCheckBox::toggled, this, [this, index](bool on) {
                if (m_state)
                    m_state->setItemSelected(index, on);
            });
            line->addWidget(row.box, 0, Qt::AlignTop);
            auto* number = ui::plainLabel(QString::number(row.index + 1), this);
            number->setObjectName(QStringLiteral("changeNumber"));
            number->setProperty("tone", QStringLiteral("muted"));
            line->addWidget(number, 0, Qt::AlignTop);
            // The holder sets its own minimum height, so a wrapped description is not squeezed by
            // the tags beside it.
            row.textHolder = new FitHeight(this);
            row.textLayout = new QHBoxLayout(row.textHolder);
            row.textLayout->setContentsMargins(0, 0, 0, 0);
            row.textLayout->setSpacing(6);
            line->addWidget(row.textHolder, 1);
            auto* tags = new QVBoxLayout;
            tags->setSpacing(4);
            const QJsonObject item = m_items.at(position).toObject();
            const ActionBadge badge = actionBadge(asString(item.value(QStringLiteral("action"))));
            auto* badgeLabel = new TagLabel(badge.label, badge.text, badge.background, true, this);
            badgeLabel->setObjectName(QStringLiteral("changeBadge"));
            tags->addWidget(badgeLabel, 0, Qt::AlignRight);
            const QString entity = asString(item.value(QStringLiteral("entity_type")));
            if (!entity.isEmpty()) {
                auto* chip = new TagLabel(codeLabel(CodeKind::AssistantEntity, entity), std::nullopt, std::nullopt, false, this);
                chip->setObjectName(QStringLiteral("changeEntity"));
                tags->addWidget(chip, 0, Qt::AlignRight);
            }
            line->addLayout(tags);
            column->addLayout(line);
            // The row must be in the list before renderText(), which looks it up by position.
            m_rows.append(row);
            renderText(position);
        }

        auto* buttons = new QWidget(this);
        auto* flow = new FlowLayout(buttons, 8, 8);
        flow->setContentsMargins(0, 4, 0, 0);
        auto* apply = new QPushButton(icons::icon(QStringLiteral("check"), QColor(Qt::white)), i18n::tr(QStringLiteral("ai.apply")), buttons);
        apply->setObjectName(QStringLiteral("applyChanges"));
        setStyleProperty(apply, "variant", QStringLiteral("success"));
        auto* reject = new QPushButton(icons::icon(QStringLiteral("close"), QColor(kErrorRgb)), i18n::tr(QStringLiteral("ai.reject")), buttons);
        reject->setObjectName(QStringLiteral("rejectChanges"));
        setStyleProperty(reject, "variant", QStringLiteral("outlined"));
        setStyleProperty(reject, "tone", QStringLiteral("danger"));
        for (QPushButton* button : {apply, reject}) {
            // Qt presses a focused push button on Enter only if it is auto-default, and outside a
            // dialog that is off unless set.
            button->setAutoDefault(true);
            flow->addWidget(button);
        }
        // The press starts the task and returns at once; nothing in this table waits for the
        // result.
        onPress(apply, [this] {
            if (m_state)
                spawn(m_state->applyChanges());
        });
        onPress(reject, [this] {
            if (m_state)
                spawn(m_state->rejectChanges());
        });
        column->addWidget(buttons);
        connect(&state, &AiChatOverlayState::selectionChanged, this, &ChangesTable::renderSelection);
        // Sets the boxes for the first time. Their toggled signals are already connected by now,
        // so this relies on the blockers in renderSelection().
        renderSelection();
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
    struct Row {
        int position = 0;
        int index = 0;
        QCheckBox* box = nullptr;
        QWidget* textHolder = nullptr;
        QHBoxLayout* textLayout = nullptr;
    };

    void renderSelection()
    {
        if (!m_state)
            return;
        // Starts as true, so a batch without items shows "Select all" ticked.
        bool all = true;
        for (const Row& row : std::as_const(m_rows)) {
            // Without the blocker each box would write its new state back while the state is being
            // read.
            const QSignalBlocker quiet(row.box);
            const bool on = m_state->selected().contains(row.index);
            row.box->setChecked(on);
            all = all && on;
        }
        // This one matters most: when one of three rows is unticked, "Select all" goes off too,
        // and its signal would call setAllSelected(false) and clear the other two.
        const QSignalBlocker quiet(m_all);
        m_all->setChecked(all);
    }

    // The text area of one row: the description (with a pencil where a correction reaches the
    // server), or the edit field with the description's fixed head before it.
    void renderText(int position)
    {
        Row& row = m_rows[position];
        // takeAt() hands over the layout item but not its widget, so each is disposed of
        // separately.
        while (QLayoutItem* old = row.textLayout->takeAt(0)) {
            if (QWidget* w = old->widget()) {
                // Hidden at once, because the old widget stays a child of the holder until it is
                // really deleted and would show beside the new one.
                w->hide();
                // Deferred, since the call can come from this very widget: from the field's key
                // handler or the row's activated signal.
                w->deleteLater();
            }
            delete old;
        }
        const QJsonObject item = m_items.at(position).toObject();
        const QString description = asString(item.value(kDescription));
        // An empty m_editing equals no position, so without an open edit each row takes the read
        // view below.
        if (m_editing == position) {
            // In a narrow bubble the head stands above the field, which then has the whole width.
            row.textLayout->setDirection(row.textHolder->width() < kInlineEditWidth ? QBoxLayout::TopToBottom
                                                                                     : QBoxLayout::LeftToRight);
            if (!m_editPrefix.isEmpty()) {
                auto* head = new ElidedLabel(m_editPrefix, row.textHolder);
                head->setObjectName(QStringLiteral("changeEditPrefix"));
                head->setProperty("tone", QStringLiteral("muted"));
                head->setMaximumWidth(180);
                row.textLayout->addWidget(head);
            }
            auto* field = new ChangeEdit(m_editText, row.textHolder);
            field->setObjectName(QStringLiteral("changeEdit"));
            field->setFixedHeight(28);
            field->setProperty("variant", QStringLiteral("dense"));
            // The full description, as the field's own text lacks the head and for a customer is a
            // different line altogether.
            field->setAccessibleName(description);
            field->onSave = [this, field] {
                // Only while it is the open edit: a late save of a replaced field does nothing.
                if (m_field == field)
                    saveEdit(field->text());
            };
            // m_items has not been touched during the edit, so closing it brings back the old
            // description.
            field->onAbandon = [this] { endEdit(); };
            m_field = field;
            row.textLayout->addWidget(field, 1);
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
        // An earlier edit in a narrow table may have left the layout running from top to bottom.
        row.textLayout->setDirection(QBoxLayout::LeftToRight);
        if (!isEditable(item)) {
            auto* text = descriptionLabel(description, row.textHolder);
            row.textLayout->addWidget(text, 1);
            return;
        }
        auto* tap = new ClickableRow(row.textHolder);
        tap->setObjectName(QStringLiteral("changeEditable"));
        tap->setToolTip(i18n::tr(QStringLiteral("ai.editHint")));
        tap->setAccessibleName(description);
        auto* inner = new QHBoxLayout(tap);
        inner->setContentsMargins(2, 1, 2, 1);
        inner->setSpacing(6);
        auto* text = descriptionLabel(description, tap);
        inner->addWidget(text, 1);
        auto* pencil = new QLabel(tap);
        pencil->setObjectName(QStringLiteral("changePencil"));
        icons::bindLabel(pencil, QStringLiteral("edit"), Token::muted, 14);
        inner->addWidget(pencil, 0, Qt::AlignTop);
        connect(tap, &ClickableRow::activated, this, [this, position] { startEdit(position); });
        row.textLayout->addWidget(tap, 1);
    }

    void startEdit(int position)
    {
        if (m_editing == position)
            return;
        // Another row's edit is saved first, as a press beside its field would.
        if (m_editing && m_field)
            saveEdit(m_field->text());
        const QJsonObject item = m_items.at(position).toObject();
        // Everything renderText() reads must be set before it is called: m_editing selects the
        // edit view, the other two fill it. For a description "Price: 100" of a product the head
        // is "Price: " and the field opens with "100".
        m_editing = position;
        m_editPrefix = splitPrefix(asString(item.value(kDescription))).prefix;
        m_editText = editInitialText(item);
        renderText(position);
    }

    // Common end of Enter, of leaving the field and of starting another row's edit. An empty text
    // yields no saved item, so the edit closes with the old description, just as Escape would.
    void saveEdit(const QString& text)
    {
        if (!m_editing)
            return;
        const int position = *m_editing;
        const std::optional<QJsonObject> saved = savedEdit(m_items.at(position).toObject(), m_editPrefix, text);
        if (saved) {
            // The table's copy changes before endEdit(), which draws the row from it; the state
            // gets the same item, so the two stay equal.
            m_items.replace(position, *saved);
            if (m_state)
                m_state->setPendingItem(position, *saved);
        }
        endEdit();
    }

    void endEdit()
    {
        if (!m_editing)
            return;
        // Kept aside, as the next line clears it.
        const int position = *m_editing;
        // Cleared before renderText(), which would otherwise build the edit field again.
        m_editing.reset();
        // Hiding the focused field makes it lose the keyboard, and that schedules a late save.
        // With m_field empty the save finds that it is no longer the open edit, so an edit left
        // with Escape is not saved after all.
        m_field = nullptr;
        renderText(position);
        // The keyboard stays on the row that was edited.
        if (QWidget* tap = m_rows.at(position).textHolder->findChild<ClickableRow*>())
            tap->setFocus(Qt::OtherFocusReason);
    }

    // The state is not owned and may go first; the pointer then turns null, and each use tests it.
    QPointer<AiChatOverlayState> m_state;
    QJsonArray m_items;
    QCheckBox* m_all = nullptr;
    QList<Row> m_rows;
    // The position of the row being edited, not its index; empty while no edit is open.
    std::optional<int> m_editing;
    QPointer<QLineEdit> m_field;
    QString m_editPrefix;
    QString m_editText;
};

}  // namespace

// Puts the table in a box that adds 8 pixels above it. The parent owns the box and the box owns
// the table, so the caller deletes nothing itself when a parent is given.
QWidget* makeChangesTable(AiChatOverlayState& state, const QJsonObject& batch, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(new ChangesTable(state, batch, box));
    return box;
}

}  // namespace orvo::assistant
