/*
 * Offers a fixed set of image styles with optional instructions and asks the server for the image.
 * The state object holds the choice, the running flag and the last error, and emits changed; the
 * dialog redraws itself from it in render. The dialog's generate awaits the state's, then closes
 * with true or shows the error. While a request runs, the inputs, Cancel and the window's close
 * event are blocked. showAiImageDialog wraps this in a modal and reduces its result to a plain
 * bool.
 */
#include "screens/website/media_ai_dialog.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "screens/website/media_page_parts.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "utils/spawn.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// Four tiles a row where they fit, two in a narrow window, one where two would break a word.
constexpr int kFourColumnsFrom = 420;
// A tile's side margins.
constexpr int kTileMargin = 6;

// Both tile fonts are defined once because widestStyleWord measures with them and styleTile draws
// with them; if the two differed, the column rule would misjudge what fits.
QFont styleNameFont(const QFont& base) { return ui::sizedFont(base, 13, QFont::DemiBold); }
QFont styleDescriptionFont(const QFont& base) { return ui::sizedFont(base, 11.5); }

}  // namespace

const QList<AiImageStyleDef>& aiImageStyles()
{
    // Positions in this list are the card indexes: styleTile and the click handler both look a
    // style up by its index here. The first text is the value sent to the server, the next two are
    // translation keys resolved when a tile is built.
    static const QList<AiImageStyleDef> styles{
        {L("professional"), L("m2.styleProfessional"), L("m2.styleProfessionalDesc"), L("business_center")},
        {L("creative"), L("m2.styleCreative"), L("m2.styleCreativeDesc"), L("palette")},
        {L("minimal"), L("m2.styleMinimal"), L("m2.styleMinimalDesc"), L("radio_button_unchecked")},
        {L("vibrant"), L("m2.styleVibrant"), L("m2.styleVibrantDesc"), L("star")},
        {L("elegant"), L("m2.styleElegant"), L("m2.styleElegantDesc"), L("diamond")},
        {L("modern"), L("m2.styleModern"), L("m2.styleModernDesc"), L("rocket_launch")},
        {L("natural"), L("m2.styleNatural"), L("m2.styleNaturalDesc"), L("eco")},
        {L("bold"), L("m2.styleBold"), L("m2.styleBoldDesc"), L("bolt")},
    };
    return styles;
}

MediaAiImageState::MediaAiImageState(QObject* parent) : QObject(parent)
{
    m_sender = [](QJsonObject body) {
        return ApiClient::instance().post(L("/media/generate-ai-image"), std::optional<QJsonValue>(std::move(body)));
    };
}

void MediaAiImageState::chooseStyle(const QString& key)
{
    // The style cannot change under a running request, and choosing the same one again emits
    // nothing, so the tiles are not rebuilt.
    if (m_generating || m_style == key)
        return;
    m_style = key;
    Q_EMIT changed();
}

QCoro::Task<bool> MediaAiImageState::generate(QString instructions)
{
    // Refuses without a style and also while a request is running, so a second press cannot send
    // the request twice.
    if (!canGenerate())
        co_return false;
    // The dialog owns this object and may be destroyed during the wait, so the failure path checks
    // the pointer before it writes a member.
    QPointer<MediaAiImageState> self(this);
    m_generating = true;
    m_error.reset();
    // Emitted after both the flag and the old error are set, so listeners see the finished change.
    Q_EMIT changed();
    const QJsonObject body{{L("style"), *m_style}, {L("additionalPrompt"), instructions.trimmed()}};
    try {
        QCoro::Task<QJsonObject> call = m_sender(body);
        co_await std::move(call);
    } catch (const ApiException& e) {
        if (self) {
            m_generating = false;
            m_error = e.error();
            Q_EMIT changed();
        }
        co_return false;
    }
    // After a success the running flag stays set and nothing is emitted, so this state accepts no
    // further style or request.
    co_return true;
}

MediaAiImageDialog::MediaAiImageDialog(QWidget* parent) : QWidget(parent), m_state(new MediaAiImageState(this))
{
    setObjectName(L("mediaAiImageDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(new DialogHeader(i18n::tr(L("m2.aiTitle")), this));
    QLabel* heading = ui::plainLabel(i18n::tr(L("m2.selectStyle")), this);
    heading->setFont(ui::sizedFont(heading->font(), 14, QFont::DemiBold));
    column->addWidget(heading);

    CardGridOptions grid;
    grid.spacing = 8;
    grid.fitHeight = true;
    // The rule keeps its own copy of the spacing because the options object is a local that ends
    // with the constructor.
    const int spacing = grid.spacing;
    grid.columnsRule = [this, spacing](int width) {
        // The styles' names and descriptions are ours and long in some languages: as many
        // columns as let their longest word stand whole on a tile's line.
        const int word = widestStyleWord();
        for (const int columns : {4, 2}) {
            // Width left for one tile after the gaps. At 520 wide, four columns give (520 - 24) /
            // 4 = 124, less 12 for the margins 112, so four are used if the widest word is under
            // 112. At 400 four are ruled out by the 420 limit, and two give 196, less 12 is 184.
            const int tile = (width - (columns - 1) * spacing) / columns;
            if ((columns < 4 || width >= kFourColumnsFrom) && tile - 2 * kTileMargin > word)
                return columns;
        }
        return 1;
    };
    m_styles = new CardGrid(grid, this);
    m_styles->setObjectName(L("styleGrid"));
    column->addWidget(m_styles);
    connect(m_styles, &CardGrid::cardActivated, this, [this](int index) {
        // Checked first because at() must not be given an index outside the list.
        if (index >= 0 && index < aiImageStyles().size())
            m_state->chooseStyle(aiImageStyles().at(index).key);
    });

    m_instructions = new QPlainTextEdit(this);
    m_instructions->setObjectName(L("additionalPrompt"));
    // Tab moves on to the buttons instead of typing a tab into the text.
    m_instructions->setTabChangesFocus(true);
    // Room for three lines plus 18 pixels: a line spacing of 16 gives 66.
    m_instructions->setFixedHeight(m_instructions->fontMetrics().lineSpacing() * 3 + 18);
    column->addWidget(captionAbove(i18n::tr(L("m2.additionalPrompt")), m_instructions, this));

    m_busyLine = new QWidget(this);
    m_busyLine->setObjectName(L("generatingLine"));
    auto* busy = new QHBoxLayout(m_busyLine);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(8);
    busy->addWidget(new Spinner(m_busyLine, 16));
    QLabel* generating = ui::plainLabel(i18n::tr(L("m2.generating")), m_busyLine);
    generating->setWordWrap(true);
    busy->addWidget(generating, 1);
    column->addWidget(m_busyLine);

    m_cancel = new QPushButton(i18n::tr(L("common.cancel")), this);
    m_cancel->setObjectName(L("cancel"));
    m_cancel->setProperty("variant", L("outlined"));
    m_generate = new QPushButton(icons::icon(L("auto_awesome"), QColor(Qt::white)), i18n::tr(L("m2.generate")), this);
    m_generate->setObjectName(L("generate"));
    column->addWidget(ui::buttonRow({m_cancel, m_generate}, this));

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_state->generating())
            closeDialogWith(this, false);
    });
    onPress(m_generate, [this] { spawn(generate()); });
    connect(m_state, &MediaAiImageState::changed, this, &MediaAiImageDialog::render);
    // The first call fills the grid and sets which controls are enabled, as no change has been
    // signalled yet.
    render();
}

// Measured anew at each call, so the result follows the current language and the dialog's font.
int MediaAiImageDialog::widestStyleWord() const
{
    const QFontMetrics name(styleNameFont(font()));
    const QFontMetrics description(styleDescriptionFont(font()));
    int widest = 0;
    for (const AiImageStyleDef& def : aiImageStyles())
        widest = std::max({widest, ui::widestWord(name, i18n::tr(def.labelKey)), ui::widestWord(description, i18n::tr(def.descriptionKey))});
    return widest;
}

QWidget* MediaAiImageDialog::styleTile(int index, QWidget* parent) const
{
    const AiImageStyleDef& def = aiImageStyles().at(index);
    // With no style chosen yet the optional is empty and equals no key, so no tile is marked.
    const bool chosen = m_state->style() == def.key;
    auto* tile = new QWidget(parent);
    tile->setObjectName(L("styleTile_") + def.key);
    tile->setProperty("surface", chosen ? L("accentTint") : L("card"));
    tile->setProperty("hoverable", true);
    tile->setProperty("chosen", chosen);
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(kTileMargin, 8, kTileMargin, 8);
    column->setSpacing(3);
    auto* icon = new QLabel(tile);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(icons::pixmap(def.icon, chosen ? T::accent() : T::muted(), 24));
    column->addWidget(icon);
    // The style's name and its description are ours: in a narrow dialog they wrap, and the grid
    // makes every tile as high as the tallest.
    auto* label = new ElidedLabel(i18n::tr(def.labelKey), tile);
    label->setTitleWrap();
    label->setAlignment(Qt::AlignCenter);
    label->setFont(styleNameFont(label->font()));
    column->addWidget(label);
    auto* description = new ElidedLabel(i18n::tr(def.descriptionKey), tile);
    description->setMaxLines(5);
    description->setAlignment(Qt::AlignCenter);
    description->setFont(styleDescriptionFont(description->font()));
    setStyleProperty(description, "tone", L("muted"));
    column->addWidget(description);
    // Takes up the spare height, so in a tile made higher than its content the icon and texts stay
    // at the top.
    column->addStretch(1);
    return tile;
}

void MediaAiImageDialog::render()
{
    const bool generating = m_state->generating();
    // A tile's look is fixed when it is built, so a new choice rebuilds them all, while other
    // changes keep them. The count check is needed for the first call, when the shown and the
    // chosen style are both empty and so compare equal.
    if (m_styleShown != m_state->style() || !m_styles->count()) {
        m_styleShown = m_state->style();
        m_styles->setCards(int(aiImageStyles().size()), [this](int i, QWidget* p) { return styleTile(i, p); });
    }
    m_styles->setEnabled(!generating);
    m_instructions->setEnabled(!generating);
    m_busyLine->setVisible(generating);
    m_cancel->setEnabled(!generating);
    m_generate->setEnabled(m_state->canGenerate());
}

QCoro::Task<> MediaAiImageDialog::generate()
{
    QPointer<MediaAiImageDialog> self(this);
    QCoro::Task<bool> run = m_state->generate(m_instructions->toPlainText());
    const bool made = co_await std::move(run);
    // The dialog may have been destroyed during the wait; nothing of it may be used before this
    // check.
    if (!self)
        co_return;
    if (made)
        closeDialogWith(this, true);
    else if (m_state->error())
        showSnackBar(this, *m_state->error());
}

void MediaAiImageDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open until the request has ended.
    if (m_state->generating())
        event->ignore();
    else
        event->accept();
}

QCoro::Task<bool> showAiImageDialog(QWidget* context)
{
    ModalBuilder builder = [](ModalLayer&) -> QWidget* { return new MediaAiImageDialog; };
    ModalOptions options;
    options.isDismissible = false;
    options.showCloseButton = false;
    options.maxWidth = 560;
    QCoro::Task<std::optional<bool>> shown = showAppModal<bool>(context, std::move(builder), options);
    const std::optional<bool> closed = co_await std::move(shown);
    // A dialog closed without a result counts as no image made.
    co_return closed.value_or(false);
}

}  // namespace orvo
