/*
 * Builds the page of the wait for zero and returns pointers to its parts. The caller shows, hides
 * and fills them later; the widgets belong to the page, and the page to the owner.
 */
#include "Unattended/Common/Screens/StationZeroPage.h"

#include <QObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "Platform/Ui/Controls/MarkupLabel.h"

namespace {

// Why the station waits and what the driver does meanwhile.
QString InstructionsText()
{
    // The text is markup in square brackets, and each pair of line breaks leaves a blank line
    // between paragraphs.
    return QStringLiteral(
        "[B]The scale must return to zero before weighing operations can begin.[/B]\r\n\r\nA [I]flashing[/I] [COLOR=#008000][B]green[/B][/COLOR] "
        "signal indicates that the scale has not returned to zero.\r\n\r\nPlease move off the scale and wait for the "
        "[COLOR=#008000][B]green[/B][/COLOR] signal to stop flashing.\r\n\r\nIf the scale is equipped with a remote weight display, "
        "you can wait for it to display 0.\r\n");
}

} // namespace

TStationZeroPage::Parts TStationZeroPage::Build(QWidget *owner, const char *instructionsName, const char *completedName, const QString &completedText)
{
    Parts parts;
    parts.page = new QWidget(owner);
    parts.page->setObjectName(QStringLiteral("dxWizardControlPageZero"));
    auto *layout = new QVBoxLayout(parts.page);
    // Uses parts.page as the parent, so the page has to exist before the first call.
    const auto text = [&parts](const char *name, const QString &markup) {
        auto *label = new Ui::MarkupLabel(parts.page);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setMarkup(markup);
        return label;
    };
    parts.instructions = text(instructionsName, InstructionsText());
    parts.completed = text(completedName, completedText);
    // Hidden explicitly, since Qt would otherwise show the label together with its page.
    parts.completed->hide();
    parts.zeroButton = new QPushButton(QObject::tr("Zero"), parts.page);
    parts.zeroButton->setObjectName(QStringLiteral("cxButtonZeroScale1"));
    parts.zeroButton->setFixedSize(144, 50);
    parts.zeroButton->hide();
    layout->addWidget(parts.instructions);
    layout->addWidget(parts.completed);
    layout->addWidget(parts.zeroButton);
    // Takes the spare height, so the parts stay together at the top.
    layout->addStretch(1);
    return parts;
}
