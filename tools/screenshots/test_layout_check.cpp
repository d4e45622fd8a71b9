// The layout check's rule for cut texts: the app's own words (what the translation lookups
// returned while the page was built) must show whole, while outside text (a name, a subject) may
// give way to an ellipsis with its tool tip.

#include "app_fixture.h"
#include "layout_check.h"
#include "screens.h"

#include "i18n/i18n.h"
#include "i18n/text_probe.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/subtitle_parts.h"
#include "widgets/list/elided_button.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/painted_text.h"
#include "widgets/views/pill.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace screens {
// The tool's rule (main.cpp), which the check consults for a dialog's first focus.
bool focusedForPicture(const QWidget* widget) { return widget && widget->property("focusForPicture").toBool(); }
}  // namespace screens

namespace {

// A line of text a widget paints itself, shortened to its width (or clipped).
class PaintedLine : public QWidget, public PaintsText {
public:
    PaintedLine(QString text, bool elides) : m_text(std::move(text)), m_elides(elides) {}
    QList<PaintedText> paintedTexts() const override
    {
        return {{m_text, fontMetrics().horizontalAdvance(m_text), width(), m_elides}};
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()}; }

private:
    QString m_text;
    bool m_elides;
};

// `text` with {save} and {close} standing for what the lookups return during the test.
QString withAppTexts(QString text)
{
    return text.replace(QStringLiteral("{save}"), i18n::tr(QStringLiteral("common.save")))
        .replace(QStringLiteral("{close}"), i18n::tr(QStringLiteral("common.close")));
}

// A row without margins across `top`, for the widget a case squeezes.
QHBoxLayout* bareRow(QWidget& top)
{
    auto* row = new QHBoxLayout(&top);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

enum class Kind { Label, Pill, Button };

// `text` in a widget of `kind`, squeezed to a row far narrower than the text.
std::unique_ptr<QWidget> squeezed(Kind kind, const QString& text)
{
    auto top = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(top.get());
    row->setContentsMargins(0, 0, 0, 0);
    QWidget* cut = nullptr;
    if (kind == Kind::Label) {
        cut = new ElidedLabel(text);
    } else if (kind == Kind::Pill) {
        // A pill let elide (one of outside text, as a rule): the check still tells an app text
        // it cuts from a name.
        auto* pill = new Pill(text, Token::accent);
        pill->setElides(true);
        cut = pill;
    } else {
        auto* button = new ElidedButton;
        button->setCaption(text);
        cut = button;
    }
    cut->setMinimumWidth(0);
    cut->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(cut);
    top->resize(16, 40);
    top->show();
    QCoreApplication::processEvents();
    return top;
}

}  // namespace

class LayoutCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        test::resetApp();
        i18n::probe::setRecording(true);
    }
    void cleanup() { i18n::probe::setRecording(false); }

    void cutTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fault");
        // {save} and {close} stand for what the lookups return during the test.
        const QString save = QStringLiteral("{save}");
        const QString close = QStringLiteral("{close}");
        const QString name = QStringLiteral("Anahit Sargsyan-Hovhannisyan");
        QTest::newRow("label: app text") << int(Kind::Label) << save << true;
        QTest::newRow("label: two app texts and a count") << int(Kind::Label) << save + QStringLiteral(" · ") + close + QStringLiteral(": 12") << true;
        QTest::newRow("label: a figure") << int(Kind::Label) << QStringLiteral("+374 55 123 456") << true;
        QTest::newRow("label: outside name") << int(Kind::Label) << name << false;
        QTest::newRow("label: app text with a name") << int(Kind::Label) << save + QStringLiteral(": ") + name << false;
        // An app text that is the start of an outside word is no app text.
        QTest::newRow("label: word that starts like one") << int(Kind::Label) << save + QStringLiteral("xyzzy plugh") << false;
        QTest::newRow("pill: app text") << int(Kind::Pill) << close << true;
        QTest::newRow("pill: outside name") << int(Kind::Pill) << name << false;
        QTest::newRow("button: app text") << int(Kind::Button) << save << true;
        QTest::newRow("button: outside name") << int(Kind::Button) << name << false;
    }
    void cutTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, fault);
        text.replace(QStringLiteral("{save}"), i18n::tr(QStringLiteral("common.save")))
            .replace(QStringLiteral("{close}"), i18n::tr(QStringLiteral("common.close")));
        const auto top = squeezed(Kind(kind), text);
        const QStringList faults = screens::check::fitFaults(top.get(), top->width());
        const bool flagged = std::any_of(faults.begin(), faults.end(), [](const QString& f) { return f.contains(QLatin1String("app's own text")); });
        QVERIFY2(flagged == fault, qPrintable(faults.join(QLatin1Char('\n'))));
        // Outside text passes only when it shows whole as its tool tip.
        if (!fault)
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A wrapping label narrower than one of its words breaks the word over two lines: all of it
    // is there but not readable as a word, which counts as cut for the app's own words.
    void wordsBrokenInsideCountAsCut_data()
    {
        QTest::addColumn<bool>("appText");
        QTest::newRow("app text") << true;
        QTest::newRow("outside name") << false;
    }
    void wordsBrokenInsideCountAsCut()
    {
        QFETCH(bool, appText);
        const QString text = appText ? i18n::tr(QStringLiteral("common.save")) + QLatin1Char(' ') + i18n::tr(QStringLiteral("common.close"))
                                     : QStringLiteral("Anahit Hovhannisyants");
        auto top = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(top.get());
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new ElidedLabel(text);
        label->setMaxLines(8);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label);
        const int widest = ui::widestWord(label->fontMetrics(), text);
        top->resize(widest * 2 / 3, 200);
        top->show();
        QCoreApplication::processEvents();
        QVERIFY(!label->isCut());
        QVERIFY(label->breaksWord());
        const QStringList faults = screens::check::fitFaults(top.get(), top->width());
        const bool flagged = std::any_of(faults.begin(), faults.end(), [](const QString& f) { return f.contains(QLatin1String("app's own text")); });
        QVERIFY2(flagged == appText, qPrintable(faults.join(QLatin1Char('\n'))));
        // Room for its longest word, it breaks between words only.
        top->resize(widest + 4, 200);
        QCoreApplication::processEvents();
        QVERIFY(!label->breaksWord());
        QVERIFY(screens::check::fitFaults(top.get(), top->width()).isEmpty());
    }

    // A control is out of reach where a widget floating over the page (the assistant's launcher,
    // a page's own floating button) takes the click at its centre, unless its list can scroll it
    // out from under; a list's last rows must come clear of it at the end.
    void controlsUnderFloatingOnes_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("endRoom");
        QTest::addColumn<int>("floatingX");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<QString>("when");
        QTest::newRow("over a button of a row") << 1 << 0 << 150 << true << QString();
        QTest::newRow("beside it") << 1 << 0 << 20 << false << QString();
        QTest::newRow("over a row of a list with room at its end") << 30 << 60 << 150 << false << QString();
        QTest::newRow("over the last row at the list's end") << 30 << 0 << 150 << true << QStringLiteral("scrolled to the end");
    }
    void controlsUnderFloatingOnes()
    {
        QFETCH(int, rows);
        QFETCH(int, endRoom);
        QFETCH(int, floatingX);
        QFETCH(bool, fault);
        QFETCH(QString, when);
        // A page of 200 x 200: a list of rows, each with a button at its right end, and a button
        // floating over the page (over the first row, or over the lower part of a long list).
        QWidget top;
        auto* column = new QVBoxLayout(&top);
        column->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget;
        auto* lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, endRoom);
        lines->setSpacing(0);
        for (int i = 0; i < rows; ++i) {
            auto* row = new QWidget;
            row->setFixedHeight(40);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 10, 0);
            line->addStretch(1);
            auto* button = new QPushButton(QStringLiteral("%1").arg(i), row);
            button->setObjectName(QStringLiteral("rowButton%1").arg(i));
            button->setFixedSize(30, 30);
            line->addWidget(button);
            lines->addWidget(row);
        }
        lines->addStretch(1);
        // A bare scroll area: the kit's lists keep room at their end themselves.
        auto* list = new QScrollArea;
        list->setWidgetResizable(true);
        list->setWidget(content);
        column->addWidget(list);
        auto* floating = new QPushButton(QStringLiteral("+"), &top);
        floating->setObjectName(QStringLiteral("floating"));
        floating->setGeometry(floatingX, rows == 1 ? 5 : 200 - 40 - 5, 40, 40);
        top.resize(200, 200);
        top.show();
        QCoreApplication::processEvents();
        const QStringList faults = screens::check::coveredFaults(&top);
        const bool flagged = std::any_of(faults.begin(), faults.end(), [&when](const QString& f) {
            return f.contains(QLatin1String("lies under QPushButton#floating")) && f.contains(when);
        });
        QVERIFY2(flagged == fault && (fault || faults.isEmpty()), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A chart's value labels stand left of its plot: a plot placed too near the edge for the
    // longest of them cuts it (a figure cut reads as another figure).
    void chartLabelsNeedTheirRoom_data()
    {
        QTest::addColumn<int>("plotLeft");
        QTest::addColumn<bool>("fault");
        QTest::newRow("no room") << 20 << true;
        QTest::newRow("room for the longest") << 120 << false;
    }
    void chartLabelsNeedTheirRoom()
    {
        QFETCH(int, plotLeft);
        QFETCH(bool, fault);
        auto* chart = new QChart;
        chart->legend()->hide();
        chart->setMargins(QMargins());
        auto* series = new QLineSeries(chart);
        series->append(0, 0);
        series->append(1, 500000);
        chart->addSeries(series);
        auto* left = new QCategoryAxis(chart);
        left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        left->append(QStringLiteral("0"), 0);
        left->append(QStringLiteral("500 000,0"), 500000);
        left->setRange(0, 500000);
        chart->addAxis(left, Qt::AlignLeft);
        series->attachAxis(left);
        QWidget top;
        auto* column = new QVBoxLayout(&top);
        column->setContentsMargins(0, 0, 0, 0);
        auto* view = new QChartView(chart, &top);
        column->addWidget(view);
        top.resize(300, 200);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        chart->setPlotArea(QRectF(plotLeft, 10, 150, 150));
        chart->layout()->invalidate();
        chart->layout()->activate();
        QCoreApplication::processEvents();
        const QStringList faults = screens::check::fitFaults(&top, top.width());
        const bool flagged = std::any_of(faults.begin(), faults.end(), [](const QString& f) { return f.contains(QLatin1String("axis label \"500 000,0\"")); });
        QVERIFY2(flagged == fault && (fault || faults.isEmpty()), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The texts the check asks of widgets that do not show them as a label does: a painted
    // text, a table's column header, a button shortened to fit (its whole
    // text in its tool tip), a shortened label that an indent pushes past its end. Each is squeezed to 60 px; the app's own words must show whole, a
    // name may be cut, and nothing is clipped.
    void askedTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault");
        const QString name = QStringLiteral("Anahit Sargsyan-Hovhannisyan");
        QTest::newRow("painted: app text") << "painted" << "{save} {close}" << "app's own text";
        QTest::newRow("painted: outside name") << "painted" << name << "";
        QTest::newRow("painted, clipping: outside name") << "clipping" << name << "is clipped";
        QTest::newRow("column header: app text") << "header" << "{save} {close}" << "app's own text";
        QTest::newRow("shortened button: app text") << "shortened" << "{save} {close} {save}" << "app's own text";
        QTest::newRow("shortened button: outside name") << "shortened" << name << "";
        QTest::newRow("label shortened, then pushed on by an indent") << "indented" << name << "is clipped";
    }
    void askedTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, fault);
        text = withAppTexts(text);
        QWidget top;
        QHBoxLayout* row = bareRow(top);
        QWidget* squeezed = nullptr;
        JsonRowsModel model;
        if (kind == QLatin1String("painted") || kind == QLatin1String("clipping")) {
            squeezed = new PaintedLine(text, kind == QLatin1String("painted"));
        } else if (kind == QLatin1String("header")) {
            TableColumnDef column;
            column.label = text;
            column.cell = [](const QJsonObject&) { return TableCell(QStringLiteral("1")); };
            model.setColumns({column});
            auto* pane = new TablePane(TablePane::Role::single, &model);
            pane->horizontalHeader()->setStretchLastSection(true);
            squeezed = pane;
        } else if (kind == QLatin1String("shortened")) {
            auto* button = new QPushButton;
            button->setText(button->fontMetrics().elidedText(text, Qt::ElideRight, 40));
            button->setToolTip(text);
            ui::markElidesText(button);
            squeezed = button;
        } else {
            auto* label = new ElidedLabel(text);
            label->setIndent(12);
            squeezed = label;
        }
        squeezed->setMinimumWidth(0);
        squeezed->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(squeezed);
        top.resize(60, 80);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        const QStringList faults = screens::check::fitFaults(&top, top.width());
        const bool flagged = std::any_of(faults.begin(), faults.end(), [&fault](const QString& f) { return f.contains(fault); });
        QVERIFY2(fault.isEmpty() ? faults.isEmpty() : flagged, qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The texts a field or a box draws in its own way, as it stands: a field's hint (shortened by
    // the field), the entry of a box that takes typing (scrolled), a multi-line field's hint
    // (wrapped into its view), a box's entry (shortened by a box that elides, for names) and the
    // hint of a box without an entry. The app's own words must show whole; a name may be cut.
    void fieldTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fault");
        const QString own = QStringLiteral("{save} {close} {save}");
        const QString name = QStringLiteral("Anahit Sargsyan-Hovhannisyan");
        QTest::newRow("hint: app text cut") << "hint" << own << 60 << true;
        QTest::newRow("hint: app text with its room") << "hint" << own << 600 << false;
        QTest::newRow("hint: outside name cut") << "hint" << name << 60 << false;
        QTest::newRow("hint of a multi-line field: app text cut") << "multiline" << own << 60 << true;
        QTest::newRow("hint of a multi-line field: outside name cut") << "multiline" << name << 60 << false;
        QTest::newRow("entry of a box that takes typing: app text cut") << "editable" << own << 60 << true;
        QTest::newRow("entry of a box that takes typing: outside name cut") << "editable" << name << 60 << false;
        QTest::newRow("box entry: app text cut") << "box" << own << 60 << true;
        QTest::newRow("box entry: app text with its room") << "box" << own << 600 << false;
        QTest::newRow("box entry: outside name cut") << "box" << name << 60 << false;
        QTest::newRow("box entry not picked: app text cut once picked") << "boxOther" << own << 60 << true;
        QTest::newRow("box entry not picked: app text with its room") << "boxOther" << own << 600 << false;
        QTest::newRow("box entry not picked: outside name cut once picked") << "boxOther" << name << 60 << false;
        QTest::newRow("box heading that cannot be picked: app text") << "boxHeading" << own << 60 << false;
        QTest::newRow("hint of a box without an entry: app text cut") << "boxHint" << own << 60 << true;
        QTest::newRow("hint of a box without an entry: app text with its room") << "boxHint" << own << 600 << false;
    }
    void fieldTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, fault);
        text = withAppTexts(text);
        QWidget top;
        QHBoxLayout* row = bareRow(top);
        QWidget* field = nullptr;
        if (kind == QLatin1String("hint")) {
            auto* edit = new QLineEdit;
            edit->setPlaceholderText(text);
            field = edit;
        } else if (kind == QLatin1String("multiline")) {
            auto* edit = new QPlainTextEdit;
            edit->setPlaceholderText(text);
            edit->setFixedHeight(edit->fontMetrics().height() * 2);
            field = edit;
        } else if (kind == QLatin1String("editable")) {
            auto* box = new QComboBox;
            box->setEditable(true);
            box->addItem(text);
            field = box;
        } else if (kind == QLatin1String("box")) {
            auto* box = new ElidedComboBox;
            box->addItem(text);
            field = box;
        } else if (kind == QLatin1String("boxOther") || kind == QLatin1String("boxHeading")) {
            // Shows a short entry; the text is one a user may pick (or a heading, which is not).
            auto* box = new ElidedComboBox;
            box->addItem(QStringLiteral("1"));
            box->addItem(text);
            if (kind == QLatin1String("boxHeading")) {
                auto* items = qobject_cast<QStandardItemModel*>(box->model());
                items->item(1)->setFlags(items->item(1)->flags() & ~Qt::ItemIsEnabled);
            }
            field = box;
        } else {
            auto* box = new QComboBox;
            box->setPlaceholderText(text);
            box->addItem(QStringLiteral("1"));
            box->setCurrentIndex(-1);
            field = box;
        }
        field->setMinimumWidth(0);
        field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
        row->addWidget(field);
        top.resize(width, 80);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        const QStringList faults = screens::check::fitFaults(&top, top.width());
        const bool flagged = std::any_of(faults.begin(), faults.end(), [](const QString& f) { return f.contains(QLatin1String("app's own text")); });
        QVERIFY2(flagged == fault && (fault || faults.isEmpty()), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // At the narrowest width a list of rows that scrolls under a header that stays must show
    // three of its rows.
    void listsShowThreeRows_data()
    {
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("conversation");
        QTest::addColumn<bool>("pageScrolls");
        QTest::addColumn<bool>("fault");
        QTest::newRow("two rows in sight") << 310 << 10 << false << false << true;
        QTest::newRow("four rows in sight") << 230 << 10 << false << false << false;
        // A list of fewer than three has no more to show.
        QTest::newRow("two rows, both in sight") << 310 << 2 << false << false << false;
        // A conversation is read from its end, not a list of records.
        QTest::newRow("a conversation") << 310 << 10 << true << false << false;
        // A page that scrolls as a whole brings the list into sight.
        QTest::newRow("in a page that scrolls") << 310 << 10 << false << true << false;
    }
    void listsShowThreeRows()
    {
        QFETCH(int, header);
        QFETCH(int, rows);
        QFETCH(bool, conversation);
        QFETCH(bool, pageScrolls);
        QFETCH(bool, fault);
        QWidget top;
        auto* outer = new QVBoxLayout(&top);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* head = new QWidget;
        head->setFixedHeight(header);
        column->addWidget(head);
        auto* list = new CardList;
        list->setOpensAtEnd(conversation);
        column->addWidget(list, 1);
        if (pageScrolls) {
            // The page holds the list at 200 high: taller than the window, it scrolls.
            list->setMinimumHeight(200);
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setWidget(page);
            outer->addWidget(scroll);
        } else {
            outer->addWidget(page);
        }
        list->setRows(rows, [](int index, QWidget* parent) {
            auto* row = new QLabel(QStringLiteral("Row %1").arg(index), parent);
            row->setFixedHeight(40);
            return row;
        });
        top.resize(360, 400);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        const QStringList faults = screens::check::listRoomFaults(&top);
        QVERIFY2(faults.isEmpty() != fault, qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The buttons that end a dialog show whole as it opens; those at the end of a list that
    // scrolls inside it are scrolled to.
    void dialogButtonsInSight_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<bool>("innerList");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<QString>("how");
        QTest::newRow("a short body") << 100 << false << false << QString();
        QTest::newRow("a body that pushes them out of sight") << 600 << false << true << QStringLiteral("wholly under");
        QTest::newRow("a body that pushes them half under the frame") << 245 << false << true << QStringLiteral(" px under");
        QTest::newRow("a long list inside, the buttons under it") << 0 << true << false << QString();
    }
    void dialogButtonsInSight()
    {
        QFETCH(int, body);
        QFETCH(bool, innerList);
        QFETCH(bool, fault);
        QFETCH(QString, how);
        QWidget top;
        top.resize(400, 300);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (innerList) {
            // A list 150 high holding rows that each end in a button, most of them out of sight.
            auto* rows = new QWidget;
            auto* lines = new QVBoxLayout(rows);
            for (int i = 0; i < 20; ++i)
                lines->addWidget(new QPushButton(QStringLiteral("Row %1").arg(i)));
            auto* list = new QScrollArea;
            list->setWidgetResizable(true);
            list->setWidget(rows);
            list->setFixedHeight(150);
            column->addWidget(list);
        } else {
            auto* filler = new QWidget;
            filler->setFixedHeight(body);
            column->addWidget(filler);
        }
        auto* close = new QPushButton(QStringLiteral("Close"));
        close->setObjectName(QStringLiteral("close"));
        close->setFixedHeight(30);
        column->addWidget(ui::buttonRow({close}, content));
        auto* layer = new ModalLayer(&top);
        layer->setGeometryPolicy(ModalLayer::cappedWidth(300, 20));
        layer->setContent(content, true);
        layer->open();
        QTRY_VERIFY(close->isVisible());
        QCoreApplication::processEvents();
        const QStringList faults = screens::check::dialogButtonFaults(&top);
        const bool flagged = std::any_of(faults.begin(), faults.end(), [&how](const QString& f) { return f.contains(QLatin1String("#close")) && f.contains(how); });
        QVERIFY2(flagged == fault && (fault || faults.isEmpty()), qPrintable(faults.join(QLatin1Char('\n'))));
        layer->closeWithoutValue();
    }

    // A row subtitle cut inside one of the app's own parts (a count, a date) is a fault; one that
    // shortens only its outside part, or leaves an own part out whole, is not.
    void subtitleParts_data()
    {
        QTest::addColumn<bool>("parts");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("fault");
        QTest::newRow("joined counts cut") << false << false << true;
        QTest::newRow("counts as parts") << true << false << false;
        QTest::newRow("a date cut") << false << true << true;
        QTest::newRow("a date as a part") << true << true << false;
    }
    void subtitleParts()
    {
        QFETCH(bool, parts);
        QFETCH(bool, date);
        QFETCH(bool, fault);
        const QString users = i18n::tr(QStringLiteral("role.usersCount")).replace(QStringLiteral("{n}"), QStringLiteral("3"));
        const QString permissions = i18n::tr(QStringLiteral("role.permissionsCount")).replace(QStringLiteral("{n}"), QStringLiteral("12"));
        const QString when = QStringLiteral("25 дек. 14:30");
        SubtitleParts subtitle;
        if (date)
            subtitle.own(when).outside(QStringLiteral("Levon Arakelyan"));
        else
            subtitle.outside(QStringLiteral("sales_manager_north_region")).own(users).own(permissions);
        QWidget top;
        auto* column = new QVBoxLayout(&top);
        auto* label = new ElidedLabel(QString(), &top);
        if (parts)
            label->setParts(subtitle);
        else
            label->setFullText(subtitle.joined());
        column->addWidget(label);
        // Room for the start of the own part (the date), or for the name and a little of the counts.
        const QFontMetrics metrics(label->font());
        const QString room = date ? QStringLiteral("25 де") : QStringLiteral("sales_manager_north_region · ") + users.left(3);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        top.resize(metrics.horizontalAdvance(room) + metrics.horizontalAdvance(QChar(0x2026)) + 2 + column->contentsMargins().left()
                       + column->contentsMargins().right(),
                   60);
        top.show();
        QTRY_VERIFY(label->isCut());
        const QStringList faults = screens::check::subtitlePartFaults(&top);
        QVERIFY2(faults.isEmpty() != fault, qPrintable(label->text() + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    void appTextsAreTheBuildsOwn()
    {
        // A text is the app's only while the lookups are noted; noted texts are forgotten per page.
        const QString save = i18n::tr(QStringLiteral("common.save"));
        QVERIFY(i18n::probe::isAppText(save));
        i18n::probe::clear();
        QVERIFY(!i18n::probe::isAppText(save));
        const auto top = squeezed(Kind::Label, save);
        QVERIFY(top->findChild<ElidedLabel*>()->isCut());
        QVERIFY(screens::check::fitFaults(top.get(), top->width()).isEmpty());
    }

    void whole()
    {
        // The same app text with its room: nothing to say.
        const auto top = squeezed(Kind::Label, i18n::tr(QStringLiteral("common.save")));
        top->resize(600, 40);
        QCoreApplication::processEvents();
        QVERIFY(screens::check::fitFaults(top.get(), top->width()).isEmpty());
        // Cut, it is a fault only for the strict check.
        top->resize(16, 40);
        QCoreApplication::processEvents();
        QVERIFY(!screens::check::fitFaults(top.get(), top->width()).isEmpty());
        QVERIFY(screens::check::fitFaults(top.get(), top->width(), false).isEmpty());
    }
};

QTEST_MAIN(LayoutCheckTest)
#include "test_layout_check.moc"
