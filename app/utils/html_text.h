#pragma once

// HTML reduced to plain text for showing (never rendered, never run): one reading of markup for
// every place that shows an HTML body as text, each place choosing how much of it to keep.

#include <QString>
#include <QStringList>

namespace orvo {

struct HtmlTextOptions {
    // <style> and <script> elements, content and all, dropped, each leaving `droppedAs` behind.
    bool dropStyleAndScript = true;
    QString droppedAs = QStringLiteral(" ");
    // A line feed right after a line-break tag is the same break (HTML written from text has both).
    bool breakTakesLineFeed = false;
    // The elements whose closing tag ends a line, and what it becomes.
    QStringList blockEnds{QStringLiteral("p")};
    QString blockEndText = QStringLiteral("\n");
    // &quot; and &#039; read as well as &nbsp; &amp; &lt; &gt;.
    bool quoteEntities = true;
    // Runs of three or more line feeds made two.
    bool squeezeBlankLines = true;
};

// `html` as text: style and script elements dropped (if asked), line breaks and block ends made
// line feeds, every other tag ("<", at least one character other than ">", ">") dropped, then the
// entities read (&amp; before &lt;, so "&amp;lt;" ends as "<"), blank lines squeezed (if asked),
// trimmed. Element names are read in any case. Linear in the length of `html`, whatever it holds.
QString htmlToText(const QString& html, const HtmlTextOptions& options = {});

}  // namespace orvo
