/*
 * Lays out one block for each field reference in the state, with a save button below for those who
 * may edit. A pick goes to the state's choose() and a press of the button to its save(); the
 * state's changed signal comes back to render(). That compares structure() with the text kept from
 * the last build and either sets the drop-downs and the button in place or calls rebuild(). The
 * state is held through a QPointer, so the panel may outlive it.
 */
#include "screens/automation/field_mapper_view.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/automation/automation_ui.h"
#include "screens/automation/field_mapper_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace orvo {

namespace {

using i18n::auto2::tr2;
using i18n::auto2::tr2v;

constexpr int kValueRole = Qt::UserRole + 1;

// Both arguments are taken by value because the coroutine outlives the call that starts it: a
// reference could dangle once it is suspended. A panel already gone counts as a refusal.
[[nodiscard]] QCoro::Task<bool> confirmMapping(QPointer<QWidget> context, QString newSql)
{
    if (!context)
        co_return false;
    ConfirmOptions options;
    options.title = tr2(QStringLiteral("a2.fmSave"));
    options.type = ConfirmType::info;
    // The message is plain text: the SQL is shown exactly as it will be sent.
    const QString message = tr2v(QStringLiteral("a2.fmConfirm"), {{QStringLiteral("sql"), newSql}});
    const QString confirmLabel = i18n::tr(QStringLiteral("common.save"));
    const QString cancelLabel = i18n::tr(QStringLiteral("common.cancel"));
    // The context is read for the last time here, before the wait, so nothing here touches the
    // panel if it goes away while the question is open.
    QCoro::Task<bool> asking = showAppConfirm(context.data(), message, confirmLabel, cancelLabel, options);
    const bool confirmed = co_await std::move(asking);
    co_return confirmed;
}

// The head line of one reference: its kind tag, its key, the company's label of it, an arrow.
QWidget* refHead(const AutFieldRef& ref, const AutFieldDescriptor* own, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const bool custom = ref.kind == QLatin1String("custom");
    auto* tag = ui::plainLabel(custom ? tr2(QStringLiteral("a2.fmTagCustom")) : tr2(QStringLiteral("a2.fmTagColumn")), line);
    tag->setObjectName(QStringLiteral("fieldKind"));
    tag->setProperty("pill", custom ? QStringLiteral("violet") : QStringLiteral("accent"));
    row->addWidget(tag);
    // A long column name is cut with an ellipsis in a narrow sheet (whole in its tool tip).
    auto* key = new ElidedLabel(ref.key, line);
    key->setObjectName(QStringLiteral("fieldKey"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(ui::sizedFont(key->font(), 13).pointSizeF());
    key->setFont(mono);
    row->addWidget(key);
    if (own) {
        auto* label = new ElidedLabel(own->label, line);
        label->setObjectName(QStringLiteral("fieldLabel"));
        label->setProperty("tone", QStringLiteral("muted"));
        row->addWidget(label, 1);
    } else {
        row->addStretch(1);
    }
    row->addWidget(autIconLabel(QStringLiteral("arrow_forward"), Token::muted, 16, line));
    return line;
}

QComboBox* choiceBox(const AutFieldMapperState& state, const AutFieldRef& ref, QWidget* parent)
{
    auto* box = new ElidedComboBox(parent);
    // render() looks the box up by this exact name, so the prefix and the key must be built the
    // same way there.
    box->setObjectName(QStringLiteral("fieldChoice:") + ref.selectionKey());
    box->setAccessibleName(ref.key);
    // setModel() does not take ownership; with the box as parent, the model is freed along with
    // it.
    auto* model = new QStandardItemModel(box);
    const QColor muted = T::muted();
    const QFont headerFont = ui::sizedFont(box->font(), 11.5, QFont::Bold);
    const QString chosen = state.choiceOf(ref.selectionKey());
    int current = -1;
    for (const AutFieldOption& option : state.options()) {
        auto* item = new QStandardItem(option.label);
        item->setData(option.value, kValueRole);
        // No flags means neither enabled nor selectable, so a group header can be seen but not
        // picked.
        if (option.isHeader) {
            item->setFlags(Qt::NoItemFlags);
            item->setFont(headerFont);
            item->setForeground(muted);
        }
        // Before the append, rowCount() is the row this item is about to get: with three rows in
        // place it is 3, the fourth row. Without a match current stays -1 and the box shows no
        // choice.
        if (option.value == chosen)
            current = model->rowCount();
        model->appendRow(item);
    }
    box->setModel(model);
    box->setCurrentIndex(current);
    box->setEnabled(state.canEdit());
    return box;
}

}  // namespace

AutFieldMapper::AutFieldMapper(AutFieldMapperState* state, QWidget* parent) : QFrame(parent), m_state(state)
{
    setObjectName(QStringLiteral("autFieldMapper"));
    setProperty("surface", QStringLiteral("field"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 14);
    if (m_state) {
        // The state may outlive the panel, so the callback holds a QPointer instead of this;
        // confirmMapping() then answers false.
        m_state->setConfirm([context = QPointer<QWidget>(this)](QString newSql) { return confirmMapping(context, newSql); });
        connect(m_state, &AutFieldMapperState::changed, this, &AutFieldMapper::render);
        connect(m_state, &AutFieldMapperState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    }
    // Texts are translated when the widgets are built, and structure() does not record the
    // language, so this goes straight to rebuild() instead of render().
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &AutFieldMapper::rebuild);
    // The drop-downs' group headers are coloured when built.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &AutFieldMapper::rebuild);
    rebuild();
}

QString AutFieldMapper::structure() const
{
    // Empty without a state; with one the text starts with "edit" or "read", so the two are never
    // equal.
    if (!m_state)
        return {};
    QStringList parts{m_state->canEdit() ? QStringLiteral("edit") : QStringLiteral("read")};
    for (const AutFieldRef& ref : m_state->refs()) {
        const AutFieldDescriptor* own = m_state->meta(ref.kind, ref.key);
        // A reference with key k, label Phone and data gives "k=Phone+", without data "k=Phone-",
        // and one with no descriptor just "k". The current choice and canSave() are not part of
        // the text, so a change of those alone leaves the widgets standing.
        parts << ref.selectionKey() + (own ? QLatin1Char('=') + own->label + (own->populated ? QLatin1Char('+') : QLatin1Char('-'))
                                           : QString());
    }
    for (const AutFieldOption& option : m_state->options())
        parts << option.value + QLatin1Char('>') + option.label;
    return parts.join(QLatin1Char('\n'));
}

void AutFieldMapper::render()
{
    if (!m_state || !m_content || structure() != m_builtFor) {
        rebuild();
        return;
    }
    for (const AutFieldRef& ref : m_state->refs()) {
        auto* box = m_content->findChild<QComboBox*>(QStringLiteral("fieldChoice:") + ref.selectionKey());
        if (!box)
            continue;
        const QSignalBlocker quiet(box);
        const QString chosen = m_state->choiceOf(ref.selectionKey());
        // -1 clears the box when no item holds the chosen value; with equal values the last one
        // wins, as in choiceBox().
        int current = -1;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i, kValueRole).toString() == chosen)
                current = i;
        box->setCurrentIndex(current);
    }
    // A panel built for reading only has no save button to find.
    if (auto* save = m_content->findChild<QPushButton*>(QStringLiteral("fieldMapperSave")))
        save->setEnabled(m_state->canSave());
}

void AutFieldMapper::rebuild()
{
    // Taken before either way out, so the next render() compares with what this build drew, an
    // empty panel included.
    m_builtFor = structure();
    if (!m_state || m_state->refs().isEmpty()) {
        swapPanelContent(m_column, m_content, nullptr);
        // Only a panel hidden here is marked. One that was hidden already stays unmarked, and a
        // later build leaves it hidden.
        if (!isHidden()) {
            setVisible(false);
            m_hiddenEmpty = true;
        }
        return;
    }
    const AutFieldMapperState& state = *m_state;

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(autIconLabel(QStringLiteral("checklist"), Token::accent, 18, content));
    auto* title = ui::plainLabel(tr2(QStringLiteral("a2.fmTitle")), content);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    auto* hint = ui::plainLabel(tr2(QStringLiteral("a2.fmHint")), content);
    hint->setProperty("tone", QStringLiteral("muted"));
    hint->setFont(ui::sizedFont(hint->font(), 12));
    hint->setWordWrap(true);
    column->addWidget(hint);

    for (const AutFieldRef& ref : state.refs()) {
        column->addSpacing(8);
        const AutFieldDescriptor* own = state.meta(ref.kind, ref.key);
        column->addWidget(refHead(ref, own, content));
        QComboBox* box = choiceBox(state, ref, content);
        // Copied for the lambda, which runs long after ref has gone out of scope.
        const QString selectionKey = ref.selectionKey();
        // activated comes from the user's pick, not from setCurrentIndex(), so filling the box
        // does not call choose().
        connect(box, &QComboBox::activated, this, [this, box, selectionKey](int index) {
            if (m_state)
                m_state->choose(selectionKey, box->itemData(index, kValueRole).toString());
        });
        column->addWidget(box);
        QLabel* warning = nullptr;
        // A field the company has but without data gets the stronger warning tone, one it does not
        // know a muted note, and a known field with data neither.
        if (own && !own->populated) {
            warning = ui::plainLabel(QStringLiteral("⚠ ") + tr2(QStringLiteral("a2.fmEmptyWarn")), content);
            warning->setProperty("tone", QStringLiteral("warning"));
        } else if (!own) {
            warning = ui::plainLabel(QStringLiteral("? ") + tr2(QStringLiteral("a2.fmUnknownWarn")), content);
            warning->setProperty("tone", QStringLiteral("muted"));
        }
        if (warning) {
            warning->setObjectName(QStringLiteral("fieldWarning"));
            warning->setWordWrap(true);
            warning->setFont(ui::sizedFont(warning->font(), 12));
            column->addWidget(warning);
        }
    }

    if (state.canEdit()) {
        // A long label wraps in a narrow sheet.
        auto* save = new BusyButton(tr2(QStringLiteral("a2.fmSave")), 16, content);
        save->setIcon(icons::icon(QStringLiteral("save"), QColor(kOnAccentRgb)));
        save->setObjectName(QStringLiteral("fieldMapperSave"));
        // Keeps Enter elsewhere in a dialog from pressing save as its default button.
        save->setAutoDefault(false);
        save->setEnabled(state.canSave());
        onPress(save, [this] {
            if (m_state)
                spawn(m_state->save());
        });
        column->addSpacing(8);
        column->addWidget(ui::buttonRow({save}, content));
    }

    if (m_hiddenEmpty) {
        m_hiddenEmpty = false;
        setVisible(true);
    }
    swapPanelContent(m_column, m_content, content);
}

}  // namespace orvo
