/*
 * Shows and edits a product through a ProductFormState that holds the values, while the widgets
 * only mirror it. User input goes from an editor into the state; the state's `changed` signal
 * leads to render(), which writes choices, errors, pictures and button states back with signals
 * blocked where they could echo. Both save buttons start the state's save, and its `saved` signal
 * closes the dialog with true. The constructor must build and connect the widgets before the first
 * render() and before the state is started.
 */
#include "screens/catalogue/product_form_screen.h"

#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/catalogue/product_gallery.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/custom_fields/custom_fields_slot.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/form_shell.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// Below this width the four number fields stand two by two.
constexpr int kNumbersInOneRow = 520;

// Names the editor and, with "Error" added, its error label: "sku" and "skuError". A field without
// a case here would get an empty name.
QString fieldName(ProductField field)
{
    switch (field) {
    case ProductField::name: return L("name");
    case ProductField::sku: return L("sku");
    case ProductField::price: return L("price");
    case ProductField::salePrice: return L("salePrice");
    case ProductField::stockQty: return L("stockQty");
    case ProductField::currency: return L("currency");
    case ProductField::shortDesc: return L("shortDesc");
    case ProductField::fullDesc: return L("fullDesc");
    }
    return QString();
}

// Both sides share the width equally. Top alignment keeps them level when an error line makes one
// of them taller.
QWidget* rowOf(QWidget* left, QWidget* right, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    return holder;
}

QComboBox* choiceBox(const QString& name)
{
    auto* box = new ElidedComboBox;
    box->setObjectName(name);
    box->setPlaceholderText(L("—"));
    // The width follows the minimum of 6 characters rather than the longest entry, so a long
    // category name cannot widen the form.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    return box;
}

// Rebuilds the entries and selects the one equal to `selected`. No value, or one that matches
// nothing, leaves index -1, which shows the placeholder; of several equal values the last is
// selected.
template <typename V>
void fillChoices(QComboBox* combo, const QList<ProductChoice<V>>& choices, const std::optional<V>& selected)
{
    // Clearing and refilling change the current index; blocked, that does not look like a choice
    // to anyone listening.
    const QSignalBlocker blocker(combo);
    combo->clear();
    int current = -1;
    for (const ProductChoice<V>& choice : choices) {
        // The entry is added just below, so the count before that is its index: for the third
        // choice it is 2.
        if (selected && choice.value == *selected)
            current = combo->count();
        combo->addItem(choice.label, QVariant::fromValue(choice.value));
    }
    // A value not among the entries shows as no selection and is still sent.
    combo->setCurrentIndex(current);
}

// The height follows the font: with a line spacing of 16 pixels, 5 lines give 5 * 16 + 22 = 102.
// Tab leaves the area instead of typing a tab, which the focus order needs.
QPlainTextEdit* textArea(int lines)
{
    auto* area = new QPlainTextEdit;
    area->setTabChangesFocus(true);
    area->setFixedHeight(QFontMetrics(area->font()).lineSpacing() * lines + 22);
    return area;
}

}  // namespace

ProductFormScreen::ProductFormScreen(std::optional<Product> product, QWidget* parent)
    : QWidget(parent), m_state(new ProductFormState(std::move(product), this))
{
    setObjectName(L("productForm"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Why the stored product could not be had, with a retry; nothing can be saved meanwhile.
    m_detailProblem = new QWidget(body);
    m_detailProblem->setObjectName(L("detailProblem"));
    auto* problemRow = new QHBoxLayout(m_detailProblem);
    problemRow->setContentsMargins(0, 0, 0, 0);
    m_detailProblemText = ui::plainLabel(QString(), m_detailProblem);
    m_detailProblemText->setObjectName(L("detailProblemText"));
    m_detailProblemText->setProperty("tone", L("danger"));
    m_detailProblemText->setWordWrap(true);
    problemRow->addWidget(m_detailProblemText, 1);
    QPushButton* retry = ui::textButton(i18n::tr(L("common.retry")), L("detailRetry"), m_detailProblem);
    problemRow->addWidget(retry);
    // The outcome is not handled here: the state reports it, and render() shows or hides this row.
    onPress(retry, [this] { spawn(m_state->loadDetail()); });
    column->addWidget(m_detailProblem);

    // Wraps an editor with its caption and a hidden error label, and enters both under the field:
    // render() finds the labels in `m_errors`, orderFocus() the editors in `m_editors`.
    const auto field = [this, body](ProductField f, const QString& caption, QWidget* editor) {
        editor->setObjectName(fieldName(f));
        m_editors.insert(f, editor);
        auto* box = new QWidget(body);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(4);
        boxColumn->addWidget(captionedField(caption, editor, box));
        auto* error = ui::plainLabel(QString(), box);
        error->setObjectName(fieldName(f) + L("Error"));
        error->setProperty("tone", L("danger"));
        error->setFont(ui::sizedFont(error->font(), 12));
        error->hide();
        boxColumn->addWidget(error);
        m_errors.insert(f, error);
        return box;
    };
    const auto lineField = [this, &field](ProductField f, const QString& caption) {
        auto* edit = new QLineEdit;
        // The text is taken from the state once, here; render() leaves the text editors alone, so
        // a redraw does not disturb the cursor while someone types. `textEdited` fires for user
        // input only, not for setText().
        edit->setText(m_state->text(f));
        connect(edit, &QLineEdit::textEdited, m_state, [this, f](const QString& text) { m_state->setText(f, text); });
        return field(f, caption, edit);
    };

    // Made one after the other (not as arguments of one call) so that Tab goes left to right.
    QWidget* nameBox = lineField(ProductField::name, i18n::tr(L("common.name")) + L(" *"));
    QWidget* skuBox = lineField(ProductField::sku, L("SKU"));
    column->addWidget(rowOf(nameBox, skuBox, body));

    m_category = choiceBox(L("category"));
    m_stockStatus = choiceBox(L("stockStatus"));
    static_cast<ElidedComboBox*>(m_stockStatus)->setElides(false);  // the program's own words
    QWidget* categoryBox = captionedField(i18n::tr(L("prod.category")), m_category, body);
    QWidget* statusBox = captionedField(i18n::tr(L("prod.stockStatus")), m_stockStatus, body);
    column->addWidget(rowOf(categoryBox, statusBox, body));
    // `activated` comes only from a user's choice, so refilling the box in render() does not write
    // back into the state. The entry's data, not its label, is what the state gets.
    connect(m_category, &QComboBox::activated, m_state,
            [this](int i) { m_state->chooseCategory(m_category->itemData(i).toLongLong()); });
    connect(m_stockStatus, &QComboBox::activated, m_state,
            [this](int i) { m_state->setStockStatus(m_stockStatus->itemData(i).toString()); });

    auto* numbers = new QWidget(body);
    m_numbers = new QGridLayout(numbers);
    m_numbers->setContentsMargins(0, 0, 0, 0);
    m_numbers->setHorizontalSpacing(12);
    m_numbers->setVerticalSpacing(14);
    // The boxes are only collected here; placeNumbers() puts them into the grid in this order,
    // which makes currency the fourth.
    for (const auto& [f, key] : {std::pair{ProductField::price, "prod.price"}, std::pair{ProductField::salePrice, "prod.salePrice"},
                                 std::pair{ProductField::stockQty, "prod.stockQty"}, std::pair{ProductField::currency, "prod.currency"}})
        m_numberBoxes.append(lineField(f, i18n::tr(QLatin1String(key))));
    // Hints guide an on-screen keyboard and do not check the input; a hardware keyboard can still
    // enter other characters.
    for (ProductField f : {ProductField::price, ProductField::salePrice})
        m_editors.value(f)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_editors.value(ProductField::stockQty)->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(numbers);

    auto* imagesHeader = new QBoxLayout(QBoxLayout::LeftToRight);
    imagesHeader->setContentsMargins(0, 0, 0, 0);
    // Rows in `m_narrowRows` are turned into columns by placeNumbers() when the form is narrow.
    m_narrowRows.append(imagesHeader);
    auto* imagesTitle = ui::plainLabel(i18n::tr(L("prod.images")), body);
    imagesTitle->setProperty("tone", L("muted"));
    imagesTitle->setFont(ui::sizedFont(imagesTitle->font(), 12, QFont::Bold));
    imagesHeader->addWidget(imagesTitle, 1);
    m_addImages = new BusyButton(i18n::tr(L("prod.addImages")), 14, body);
    m_addImages->setObjectName(L("addImages"));
    m_addImages->setProperty("variant", L("text"));
    m_addImages->setIcon(icons::icon(L("add_photo_alternate"), Token::accent));
    imagesHeader->addWidget(m_addImages, 0, Qt::AlignLeft);
    column->addLayout(imagesHeader);
    m_gallery = new ProductGallery(body);
    column->addWidget(m_gallery);
    onPress(m_addImages, [this] { spawn(addImages()); });
    // The gallery's own request takes the same path as the button, so the checks in addImages()
    // hold for both.
    connect(m_gallery, &ProductGallery::addRequested, this, [this] { spawn(addImages()); });
    connect(m_gallery, &ProductGallery::removeRequested, m_state, &ProductFormState::removeImage);
    connect(m_gallery, &ProductGallery::primaryRequested, m_state, &ProductFormState::setPrimary);

    for (const auto& [f, key, lines] : {std::tuple{ProductField::shortDesc, "prod.shortDesc", 2},
                                        std::tuple{ProductField::fullDesc, "prod.fullDesc", 5}}) {
        QPlainTextEdit* area = textArea(lines);
        // Filled before the connection is made: unlike `textEdited`, `textChanged` also fires for
        // text set by code, and the first fill would be written back as an edit.
        area->setPlainText(m_state->text(f));
        // A plain copy for the lambda, since a structured binding cannot be captured before C++20.
        const ProductField which = f;
        connect(area, &QPlainTextEdit::textChanged, m_state,
                [this, area, which] { m_state->setText(which, area->toPlainText()); });
        column->addWidget(field(f, i18n::tr(QLatin1String(key)), area));
    }

    m_active = new QCheckBox(i18n::tr(L("prod.active")), body);
    m_active->setObjectName(L("active"));
    m_featured = new QCheckBox(i18n::tr(L("prod.featured")), body);
    m_featured->setObjectName(L("featured"));
    column->addWidget(rowOf(m_active, m_featured, body));
    // `toggled` also fires when code changes the box, which is why render() blocks signals around
    // setChecked().
    connect(m_active, &QCheckBox::toggled, m_state, &ProductFormState::setActive);
    connect(m_featured, &QCheckBox::toggled, m_state, &ProductFormState::setFeatured);

    // Takes its place in the column now, between the check boxes and the buttons; render() hands
    // it the controller to show.
    m_customFields.addTo(column);

    auto* buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons->setSpacing(12);
    m_narrowRows.append(buttons);
    m_cancel = new QPushButton(i18n::tr(L("common.cancel")), body);
    m_cancel->setObjectName(L("cancel"));
    m_cancel->setProperty("variant", L("outlined"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
    buttons->addWidget(m_cancel, 1);
    m_mainButton = new BusyButton(i18n::tr(m_state->isEdit() ? L("common.saveChanges") : L("act.newProduct")), 16, body);
    m_mainButton->setObjectName(L("mainSave"));
    buttons->addWidget(m_mainButton, 2);
    column->addLayout(buttons);
    markMainButton(m_mainButton);

    const FormShell frame = buildFormShell(this, m_state->title(), body);
    m_shell = frame.shell;
    m_saveAction = frame.saveAction;

    // The shell's save action and the button at the foot do the same, and render() keeps their
    // busy and enabled states equal.
    for (BusyButton* button : {m_saveAction, m_mainButton})
        onPress(button, [this] { spawn(m_state->save()); });
    connect(m_state, &ProductFormState::changed, this, [this] { render(); });
    connect(m_state, &ProductFormState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(m_state, &ProductFormState::saved, this, [this] { closeDialogWith(this, true); });

    placeNumbers();
    render();
    // Comes last, when the connections stand and the widgets that render() touches exist, so that
    // a change reported at once can be shown.
    m_state->start();
}

// Qt deletes children in the order they were added, and the state was added first, in the
// initialiser list. Deleting the shell here turns that round; it leaves the parent's child list as
// it goes, so it is not deleted twice.
ProductFormScreen::~ProductFormScreen()
{
    // The custom-field editors write into the state's controller: they go first.
    delete m_shell;
}

QWidget* ProductFormScreen::editorOf(ProductField field) const
{
    return m_editors.value(field);
}

void ProductFormScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeNumbers();
}

// Works only when the width crosses 520 pixels: 519 gives two columns, 520 gives four.
// `m_numberColumns` starts at 0, so the first call from the constructor always lays the boxes out.
void ProductFormScreen::placeNumbers()
{
    const bool wide = width() >= kNumbersInOneRow;
    const int columns = wide ? 4 : 2;
    if (columns == m_numberColumns)
        return;
    m_numberColumns = columns;
    // The images header and the buttons stand one under the other where their words would not fit
    // (the main button last, under the thumb).
    for (QBoxLayout* row : std::as_const(m_narrowRows))
        row->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Taken out of their old cells before they get new ones. removeWidget() touches only the
    // layout; the boxes and the text in them stay.
    for (QWidget* box : std::as_const(m_numberBoxes))
        m_numbers->removeWidget(box);
    // Fills row by row: the stock quantity, index 2, lands in row 0, column 2 of four columns, or
    // in row 1, column 0 of two.
    for (int i = 0; i < m_numberBoxes.size(); ++i)
        m_numbers->addWidget(m_numberBoxes[i], i / columns, i % columns, Qt::AlignTop);
    // Four columns get the stretches 2, 2, 2, 1, so currency is the narrow one; two get 2, 2, 0,
    // 0. The zeros matter when going from four to two: the emptied columns would otherwise keep
    // their share of the width.
    for (int c = 0; c < 4; ++c)
        m_numbers->setColumnStretch(c, c < columns ? (columns == 4 && c == 3 ? 1 : 2) : 0);
}

// Brings the widgets in line with the state, whatever has changed, so it must be harmless to
// repeat and must not change the state itself.
void ProductFormScreen::render()
{
    const ProductFormState& s = *m_state;
    m_shell->setTitle(s.title());

    m_detailProblem->setVisible(!s.detailError().isEmpty());
    m_detailProblemText->setText(s.detailError());

    fillChoices(m_category, s.categoryChoices(), s.categoryId());
    // The status is wrapped in an optional so that the same template serves it and the category,
    // which may really be absent.
    fillChoices(m_stockStatus, s.stockStatusChoices(), std::optional<QString>(s.stockStatus()));

    showFieldErrors(m_errors, s.fieldErrors());

    for (const auto& [box, on] : {std::pair{m_active, s.isActive()}, std::pair{m_featured, s.isFeatured()}}) {
        // Without the blocker, setChecked() would call the state's setter from inside its own
        // change signal.
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }

    m_addImages->setBusy(s.uploading());
    m_addImages->setEnabled(s.canAddImages());
    m_gallery->setMedia(s.media(), s.canAddImages());

    m_customFields.show(s.cfController(), s.detailLoading());

    // Has to follow the gallery and custom-field updates above, which can bring new widgets into
    // the focus chain.
    orderFocus();

    for (BusyButton* button : {m_saveAction, m_mainButton}) {
        // Enabled comes after busy, so canSave() decides last whether the button can be pressed.
        button->setBusy(s.saving());
        button->setEnabled(s.canSave());
    }
    // The visible ways out are switched off for the same time in which closeEvent() refuses to
    // close.
    m_cancel->setEnabled(!s.saving());
    m_shell->closeButton()->setEnabled(!s.saving());
}

void ProductFormScreen::orderFocus()
{
    // Tiles and custom-field editors made after the form join the end of the focus chain: Tab
    // follows the form from top to bottom again.
    QList<QWidget*> chain;
    for (ProductField f : {ProductField::name, ProductField::sku})
        chain.append(m_editors.value(f));
    chain << m_category << m_stockStatus;
    for (ProductField f : {ProductField::price, ProductField::salePrice, ProductField::stockQty, ProductField::currency})
        chain.append(m_editors.value(f));
    chain.append(m_addImages);
    chain.append(m_gallery->focusChain());
    chain << m_editors.value(ProductField::shortDesc) << m_editors.value(ProductField::fullDesc) << m_active << m_featured;
    if (QWidget* section = m_customFields.section()) {
        // Qt's focus chain is a ring through the window, so the walk ends when it comes back to
        // the section. Only widgets inside the section that accept Tab are taken, in their present
        // order, and none twice.
        for (QWidget* w = section->nextInFocusChain(); w && w != section; w = w->nextInFocusChain()) {
            if (section->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !chain.contains(w))
                chain.append(w);
        }
    }
    chain << m_cancel << m_mainButton;
    // Links neighbours from front to back: A, B, C becomes A to B, then B to C. Qt needs the pairs
    // in this order, as a later call moves its second widget behind the first.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Does nothing when images cannot be added now or the platform offers no file dialog.
QCoro::Task<> ProductFormScreen::addImages()
{
    if (!m_state->canAddImages())
        co_return;
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        co_return;
    // The form can be destroyed while the picker is open, so `m_state` is touched again only after
    // this pointer has been checked.
    QPointer<ProductFormScreen> self(this);
    const QString title = i18n::tr(L("prod.addImages"));
    const QStringList filters{L("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)")};
    QStringList paths;
    // A picker that fails counts as one that was cancelled: the form stays as it was and no
    // message appears.
    try {
        QCoro::Task<QStringList> picking = dialogs->openFiles(title, filters, true);
        paths = co_await std::move(picking);
    } catch (...) {
        co_return;
    }
    if (!self || paths.isEmpty())
        co_return;
    // Nothing of the form is used after this wait, so it needs no second check of `self`.
    QCoro::Task<> uploading = m_state->addImages(std::move(paths));
    co_await std::move(uploading);
}

QCoro::Task<bool> openProductForm(QWidget* context, std::optional<Product> product)
{
    // The factory keeps its own copy of the product, because it may run after this function has
    // returned; the task handed back is the route's own.
    ScreenFactory make = [product](QWidget* host) -> QWidget* { return new ProductFormScreen(product, host); };
    return openSavingFormRoute(context, std::move(make));
}

// An event that is not accepted leaves the form open with its contents, and closing works again
// once saving() is false.
void ProductFormScreen::closeEvent(QCloseEvent* event)
{
    // Closed while its save runs, the form would leave an accepted change without the reload of
    // whoever opened it, and a second try would send it again.
    event->setAccepted(!m_state->saving());
}

}  // namespace orvo
