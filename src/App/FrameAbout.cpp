#include "App/FrameAbout.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Settings/Store/DMAppSettings.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

// The project's own documentation stands in for the maker's web pages: the README that ships
// beside the program.
QString readmeLink(const QString &caption)
{
    const QString readme = QUrl::fromLocalFile(QApplication::applicationDirPath() + QStringLiteral("/README.md")).toString();
    return QStringLiteral("[URL=%1]%2[/URL]").arg(readme, caption);
}

QLabel *badge(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption.isEmpty() ? name : name + QStringLiteral(" ") + caption, parent);
    label->setToolTip(QStringLiteral("Powered by %1").arg(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(4);
    return label;
}

QString sqliteVersion()
{
    try {
        TDMAppSettings store;
        return store.GetDatabaseVersion();
    } catch (const std::exception &) {
        return QString();
    }
}

// The engine of this computer's data source as the site reads it: its name, its badge (none for
// the SQLite the program always carries, nor for an ODBC source of an engine not known) and the
// notices its maker asks for.
struct EngineInUse {
    QString name;
    QString badge;
    QStringList notices;
};

EngineInUse engineOfDriver(const QString &driverID)
{
    const QString postgres = QStringLiteral("Postgres and PostgreSQL and the Elephant Logo (Slonik) are all registered trademarks of the "
                                            "PostgreSQL Community Association of Canada.");
    const QString mysql = QStringLiteral("MySQL is a trademark of Oracle Corporation and/or its affiliates.");
    const QString mariadb = QStringLiteral("The MariaDB trademark is wholly owned by MariaDB Corporation Ab and is a registered trademark.");
    const QString microsoft = QStringLiteral("Microsoft and SQL Server are trademarks of the Microsoft group of companies.");
    const QString sap = QStringLiteral("SAP SQL Anywhere is/are the trademark(s) or registered trademark(s) of SAP SE or its affiliates in "
                                       "Germany and in several other countries.");
    const auto is = [&driverID](const char *id) { return driverID.compare(QLatin1String(id), Qt::CaseInsensitive) == 0; };
    if (is("PG"))
        return {QStringLiteral("PostgreSQL"), QStringLiteral("PostgreSQL"), {postgres}};
    // One driver serves both servers; which one answers is not asked here.
    if (is("MySQL"))
        return {QStringLiteral("MariaDB or MySQL"), QStringLiteral("MariaDB / MySQL"), {mariadb, mysql}};
    if (is("MSSQL"))
        return {QStringLiteral("SQL Server"), QStringLiteral("SQL Server"), {microsoft}};
    if (is("ASA"))
        return {QStringLiteral("SQL Anywhere"), QStringLiteral("SQL Anywhere"), {sap}};
    if (is("ODBC"))
        return {QStringLiteral("an ODBC data source"), QString(), {}};
    return {QStringLiteral("SQLite, a file on this computer"), QString(), {}};
}

EngineInUse engineInUse()
{
    const TFDConnectionSettings *settings = DMDatabase ? DMDatabase->GetConnectionSettings() : nullptr;
    return engineOfDriver(settings ? settings->DriverID : QStringLiteral("SQLite"));
}

} // namespace

TFrameAbout::TFrameAbout(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameAbout"));
    setProperty("helpKeyword", QStringLiteral("4010"));
    auto *root = new QVBoxLayout(this);

    cxLabelTitle = new QLabel(QStringLiteral("About"), this);
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(16);
    cxLabelTitle->setFont(titleFont);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    root->addWidget(cxLabelTitle);
    root->addWidget(separator);

    FVersionInfo = LoadVersionInfoBlock();
    auto value = [this](const char *key) { return QueryVersionString(FVersionInfo.get(), QString::fromLatin1(key)); };

    auto *productRow = new QHBoxLayout;
    ImageAppIcon = new QPushButton(this);
    ImageAppIcon->setFlat(true);
    // The program's icon; where it has none, a drawn scale, so the button that opens the
    // program's details is not an empty square.
    ImageAppIcon->setIcon(QApplication::windowIcon().isNull() ? Ui::GlyphIcon(QStringLiteral("\u2696"), QColor(0x2b579a))
                                                              : QApplication::windowIcon());
    ImageAppIcon->setIconSize(QSize(64, 64));
    ImageAppIcon->setFixedSize(72, 72);
    // It opens the desktop's own About where the system has one; elsewhere it is the program's
    // picture, no button that promises a window and opens none.
    const QAction *systemAbout = GetDMSystem() ? GetDMSystem()->ToolsShellAbout : nullptr;
    if (systemAbout && systemAbout->isEnabled()) {
        ImageAppIcon->setCursor(Qt::PointingHandCursor);
        ImageAppIcon->setToolTip(QStringLiteral("About the system..."));
        connect(ImageAppIcon, &QPushButton::clicked, this, &TFrameAbout::ImageAppIconClick);
    } else {
        ImageAppIcon->setFocusPolicy(Qt::NoFocus);
        ImageAppIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    FProductText = value("ProductName") + QStringLiteral(" ") + value("ProductVersion");
    LabelProductName = new QLabel(FProductText, this);
    UpdateProductFont();
    productRow->addWidget(ImageAppIcon);
    productRow->addWidget(LabelProductName, 1);
    root->addLayout(productRow);

    auto *copyrightRow = new QHBoxLayout;
    LabelLegalCopyright = new QLabel(value("LegalCopyright"), this);
    LabelComments = new QLabel(value("Comments"), this);
    copyrightRow->addWidget(LabelLegalCopyright);
    copyrightRow->addWidget(LabelComments, 1);
    root->addLayout(copyrightRow);
    LabelFileVersion = new QLabel(QStringLiteral("Build ") + value("FileVersion"), this);
    root->addWidget(LabelFileVersion);

    // There is no update site or support forum to point at: the documentation that ships with
    // the program is the one link, shown when it is there.
    dxFormattedLabelURLUpdate = new Ui::MarkupLabel(QString(), this);
    dxFormattedLabelURLOnlineDocs = new Ui::MarkupLabel(readmeLink(QStringLiteral("View documentation")), this);
    dxFormattedLabelURLSupportForum = new Ui::MarkupLabel(QString(), this);
    dxFormattedLabelURLUpdate->setVisible(false);
    dxFormattedLabelURLSupportForum->setVisible(false);
    dxFormattedLabelURLOnlineDocs->setVisible(QFileInfo::exists(QApplication::applicationDirPath() + QStringLiteral("/README.md")));
    for (QLabel *link : {static_cast<QLabel *>(dxFormattedLabelURLUpdate), static_cast<QLabel *>(dxFormattedLabelURLOnlineDocs),
                         static_cast<QLabel *>(dxFormattedLabelURLSupportForum)})
        root->addWidget(link);
    root->addStretch(1);

    auto *badges = new QHBoxLayout;
    dxLayoutImageDevExpress = badge(QStringLiteral("Qt"), QString::fromLatin1(qVersion()), this);
    dxLayoutImageSQLite = badge(QStringLiteral("SQLite"), sqliteVersion(), this);
    badges->addWidget(dxLayoutImageDevExpress);
    badges->addWidget(dxLayoutImageSQLite);
    // The program keeps its own settings in SQLite; a server engine shows beside it only where
    // this computer's data source is on one: a badge or a trademark of an engine the site does
    // not use reads as though it did.
    const EngineInUse engine = engineInUse();
    if (!engine.badge.isEmpty())
        badges->addWidget(badge(engine.badge, QString(), this));
    badges->addStretch(1);
    root->addLayout(badges);
    LabelDatabaseInUse = new QLabel(QStringLiteral("Database in use: ") + engine.name, this);
    LabelDatabaseInUse->setObjectName(QStringLiteral("LabelDatabaseInUse"));
    root->addWidget(LabelDatabaseInUse);

    // The trademark notices of the engine in use, in italics.
    for (const QString &notice : engine.notices) {
        auto *label = new Ui::MarkupLabel(QStringLiteral("[I]") + notice + QStringLiteral("[/I]"), this);
        label->setWordWrap(true);
        root->addWidget(label);
        Notices.append(label);
    }
}

TFrameAbout::~TFrameAbout() = default;

void TFrameAbout::UpdateProductFont()
{
    QFont bold = font();
    const int size = qMax(1, font().pointSize());
    bold.setPointSize(size + size / 2);
    bold.setBold(true);
    LabelProductName->setFont(bold);
}

void TFrameAbout::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // A new screen or font: the product label follows the page's font size.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal)
        UpdateProductFont();
}

void TFrameAbout::ImageAppIconClick()
{
    if (QAction *about = GetDMSystem()->ToolsShellAbout; about && about->isEnabled())
        about->trigger();
}
