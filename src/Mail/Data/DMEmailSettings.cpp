#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/EmailSettingsNotices.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QTcpSocket>

#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Security/SecretProtection.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const QStringList authTypeNames{QStringLiteral("satNone"), QStringLiteral("satDefault"), QStringLiteral("satSASL")};
const QStringList useTlsNames{QStringLiteral("utNoTLSSupport"), QStringLiteral("utUseImplicitTLS"), QStringLiteral("utUseRequireTLS"),
                              QStringLiteral("utUseExplicitTLS")};
constexpr int explicitTls = 3;

int indexOfName(const QStringList &names, const QString &name, int fallback)
{
    const qsizetype index = names.indexOf(name);
    return index < 0 ? fallback : int(index);
}

// Lines in one value: a line break as "\n", a backslash doubled.
QString joinLines(const QStringList &lines)
{
    QStringList escaped;
    for (QString line : lines)
        escaped << line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return escaped.join(QStringLiteral("\\n"));
}

QStringList splitLines(const QString &text)
{
    QStringList lines{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            if (next == QLatin1Char('n'))
                lines << QString();
            else
                lines.last() += next;
        } else {
            lines.last() += text[i];
        }
    }
    return lines;
}

// A password of the file: protected, or (from an older file or written by hand) in the clear.
QString readPassword(const QString &stored)
{
    if (!Sys::IsProtectedSecret(stored))
        return stored;
    try {
        return Sys::UnprotectSecret(stored);
    } catch (const Sys::SecretProtectionError &) {
        return QString();
    }
}

} // namespace

TDMEmailSettings::TDMEmailSettings(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMEmailSettings"));
    IdMessageTicketBody = {QStringLiteral("The following Tickets are attached to this message as PDF files:"), QString()};
    IdMessageInvoiceBody = {QStringLiteral("The following Invoices are attached to this message as PDF files:"), QString()};

    ActionListEmail = new Ui::ActionList(QStringLiteral("ActionListEmail"), this);
    InternetSendMail1 = ActionListEmail->add(QStringLiteral("InternetSendMail1"), QStringLiteral("&Send Email..."), QStringLiteral("Send Email"));
    InternetSendMail1->setEnabled(false);
    ActionEmailUseMailjet = ActionListEmail->add(QStringLiteral("ActionEmailUseMailjet"), QString(), QString(), -1,
                                                 QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    ActionEmailUseSendGrid = ActionListEmail->add(QStringLiteral("ActionEmailUseSendGrid"), QString(), QString(), -1,
                                                  QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    ActionEmailUseSMTP2Go = ActionListEmail->add(QStringLiteral("ActionEmailUseSMTP2Go"), QString(), QString(), -1,
                                                 QKeySequence(QStringLiteral("Ctrl+Alt+2")));
    connect(ActionEmailUseMailjet, &QAction::triggered, this, &TDMEmailSettings::ActionEmailUseMailjetExecute);
    connect(ActionEmailUseSendGrid, &QAction::triggered, this, &TDMEmailSettings::ActionEmailUseSendGridExecute);
    connect(ActionEmailUseSMTP2Go, &QAction::triggered, this, &TDMEmailSettings::ActionEmailUseSMTP2GoExecute);
    createEmailViaTable();

    // What the design's after-construction step does: load the file, or take the default account.
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    cxPropertiesStore1->setStorageName(SettingsFileName());
    listStoredProperties();
    if (QFileInfo::exists(SettingsFileName())) {
        cxPropertiesStore1->RestoreFrom();
        // A stored host that is empty gets the default account; whether SMTP is in use stays
        // the user's choice.
        if (IdSMTPSettings.Host.isEmpty())
            ActionEmailUseMailjetExecute();
    } else {
        ActionEmailUseMailjetExecute();
        // Sending is on from the start only when the installation's preset brought a server:
        // with no host every send would fail, and the settings page would show it "Enabled".
        IdSMTPSettings.Tag = IdSMTPSettings.Host.isEmpty() ? 0 : 1;
    }
    if (IdMessageSettings.FromAddress.isEmpty())
        IdMessageSettings.FromAddress = IdSMTPSettings.MailAgent;
    m_storedEnabled = IsEmailEnabled();
}

TDMEmailSettings::~TDMEmailSettings()
{
    // Only what was changed here goes back: another copy of the program may have stored its own
    // settings since this one read them, and those stay.
    if (!m_readOnly && cxPropertiesStore1->StoreChangesQuietly())
        tellIfSwitched();
}

void TDMEmailSettings::Save()
{
    cxPropertiesStore1->StoreToQuietly();
    tellIfSwitched();
}

bool TDMEmailSettings::IsStoredEmailEnabled()
{
    TDMEmailSettings settings;
    settings.m_readOnly = true;
    return settings.IsEmailEnabled();
}

void TDMEmailSettings::tellIfSwitched()
{
    const bool enabled = IsEmailEnabled();
    if (enabled == m_storedEnabled)
        return;
    m_storedEnabled = enabled;
    emit EmailSettingsNotices::instance().emailEnabledChanged(enabled);
}

QString TDMEmailSettings::SettingsFileName()
{
    return TDMFolderUtils().GetSettingsFolder() + QStringLiteral("/TDMEmailSettings_settings.ini");
}

QString TDMEmailSettings::PresetsFileName()
{
    return TDMFolderUtils().GetSettingsFolder() + QStringLiteral("/EmailRelayPresets.ini");
}

void TDMEmailSettings::createEmailViaTable()
{
    FDMemTableEmailVia = new Data::MemTable(this);
    FDMemTableEmailVia->setObjectName(QStringLiteral("FDMemTableEmailVia"));
    FDMemTableEmailVia->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    FDMemTableEmailVia->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 20);
    FDMemTableEmailVia->createDataSet();
    AppendRecordValues(FDMemTableEmailVia, QStringLiteral("0"), QStringLiteral("To"));
    AppendRecordValues(FDMemTableEmailVia, QStringLiteral("1"), QStringLiteral("Cc"));
    AppendRecordValues(FDMemTableEmailVia, QStringLiteral("2"), QStringLiteral("Bcc"));
    FDMemTableEmailVia->first();
    DataSourceEmailVia = new Data::DataSource(FDMemTableEmailVia, this);
    DataSourceEmailVia->setObjectName(QStringLiteral("DataSourceEmailVia"));
    cxEditRepositoryEmail = new Ui::EditRepository(this);
    cxEditRepositoryEmail->setObjectName(QStringLiteral("cxEditRepositoryEmail"));
    Ui::EditRepositoryItem *via = cxEditRepositoryEmail->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox,
                                                                    QStringLiteral("cxEditRepositoryEmailLookupComboBoxEmailVia"));
    via->listSource = DataSourceEmailVia;
    via->keyFieldNames = QStringLiteral("ID");
    via->listColumns = {{QStringLiteral("Description"), 0, 0, false}};
    via->listStyle = Ui::EditRepositoryItem::ListStyle::Fixed;
    via->gridLines = false;
    cxEditRepositoryEmailLookupComboBoxEmailVia = via;
}

void TDMEmailSettings::listStoredProperties()
{
    Ui::PropertiesStore &store = *cxPropertiesStore1;
    auto text = [&](const char *component, const char *property, QString &member) {
        store.addProperty(QString::fromLatin1(component), QString::fromLatin1(property), [&member] { return QVariant(member); },
                          [&member](const QVariant &value) { member = value.toString(); });
    };
    auto lines = [&](const char *component, QStringList &member) {
        store.addProperty(QString::fromLatin1(component), QStringLiteral("Body"), [&member] { return QVariant(joinLines(member)); },
                          [&member](const QVariant &value) { member = splitLines(value.toString()); });
    };
    auto names = [&](const char *property, const QStringList &names, int &member, int fallback) {
        store.addProperty(QStringLiteral("IdSMTPSettings"), QString::fromLatin1(property), [&names, &member] { return QVariant(names.value(member)); },
                          [&names, &member, fallback](const QVariant &value) { member = indexOfName(names, value.toString(), fallback); });
    };
    text("IdMessageSettings", "From.Address", IdMessageSettings.FromAddress);
    text("IdMessageSettings", "From.Text", IdMessageSettings.FromText);
    store.addProperty(QStringLiteral("IdMessageSettings"), QStringLiteral("ReplyTo"),
                      [this] { return QVariant(IdMessageSettings.ReplyTo.join(QStringLiteral(", "))); },
                      [this](const QVariant &value) {
                          IdMessageSettings.ReplyTo.clear();
                          for (const QString &address : value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                              if (!address.trimmed().isEmpty())
                                  IdMessageSettings.ReplyTo << address.trimmed();
                      });
    lines("IdMessageTicket", IdMessageTicketBody);
    lines("IdMessageInvoice", IdMessageInvoiceBody);
    names("AuthType", authTypeNames, IdSMTPSettings.AuthType, 1);
    text("IdSMTPSettings", "Host", IdSMTPSettings.Host);
    store.addProperty(QStringLiteral("IdSMTPSettings"), QStringLiteral("IOHandler"), [] { return QVariant(QStringLiteral("IdSSLIOHandlerSocketOpenSSL1")); },
                      [](const QVariant &) {});
    // The password never stands in the file in the clear. Its protected text is made anew only
    // for a new password: the one read stays as it was read, so that it counts as unchanged.
    store.addProperty(QStringLiteral("IdSMTPSettings"), QStringLiteral("Password"),
                      [this] {
                          if (IdSMTPSettings.Password.isEmpty())
                              return QVariant(QString());
                          if (m_passwordText.first != IdSMTPSettings.Password)
                              m_passwordText = {IdSMTPSettings.Password, Sys::ProtectSecret(IdSMTPSettings.Password)};
                          return QVariant(m_passwordText.second);
                      },
                      [this](const QVariant &value) {
                          IdSMTPSettings.Password = readPassword(value.toString());
                          // One read in the clear is protected when it is written back.
                          m_passwordText = Sys::IsProtectedSecret(value.toString()) ? std::pair{IdSMTPSettings.Password, value.toString()}
                                                                                   : std::pair<QString, QString>();
                      });
    store.addProperty(QStringLiteral("IdSMTPSettings"), QStringLiteral("Port"), [this] { return QVariant(int(IdSMTPSettings.Port)); },
                      [this](const QVariant &value) {
                          bool ok = false;
                          const uint port = value.toString().toUInt(&ok);
                          IdSMTPSettings.Port = ok && port <= 65535 ? quint16(port) : quint16(25);
                      });
    store.addProperty(QStringLiteral("IdSMTPSettings"), QStringLiteral("Tag"), [this] { return QVariant(IdSMTPSettings.Tag); },
                      [this](const QVariant &value) { IdSMTPSettings.Tag = value.toInt(); });
    text("IdSMTPSettings", "Username", IdSMTPSettings.Username);
    names("UseTLS", useTlsNames, IdSMTPSettings.UseTLS, 0);
    text("IdSSLIOHandlerSocketOpenSSL1", "SSLOptions.Method", SSLMethod);
    store.addProperty(QStringLiteral("InternetSendMail1"), QStringLiteral("Enabled"), [this] { return QVariant(InternetSendMail1->isEnabled()); },
                      [this](const QVariant &value) { InternetSendMail1->setEnabled(value.toBool()); });
}

bool TDMEmailSettings::IsEmailEnabled() const
{
    return IdSMTPSettings.Tag != 0 || InternetSendMail1->isEnabled();
}

QString TDMEmailSettings::NotSetUpText()
{
    return QStringLiteral("Email is not set up: switch it on (Enabled) on the Email page of the settings.");
}

bool TDMEmailSettings::IsHostReachable(const QString &host, quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(host, port);
    const bool reached = probe.waitForConnected(2000);
    probe.abort();
    return reached;
}

// A preset brings a whole account, read from the installation's preset file; Tag stays.
void TDMEmailSettings::applyPreset(const QString &name, quint16 port, int useTls)
{
    const Sys::IniFile presets = Sys::IniFile::load(PresetsFileName());
    auto value = [&](const char *key) { return presets.value(name, QString::fromLatin1(key)); };
    IdSMTPSettings.AuthType = 1;
    IdSMTPSettings.HeloName = value("HeloName");
    IdSMTPSettings.UseTLS = useTls;
    IdSMTPSettings.Host = value("Host");
    IdSMTPSettings.MailAgent = value("MailAgent");
    IdSMTPSettings.Port = port;
    IdSMTPSettings.Username = value("Username");
    IdSMTPSettings.Password = readPassword(value("Password"));
    IdMessageSettings.FromText = IdSMTPSettings.MailAgent;
}

void TDMEmailSettings::ActionEmailUseMailjetExecute()
{
    applyPreset(QStringLiteral("Mailjet"), 587, explicitTls);
}

void TDMEmailSettings::ActionEmailUseSendGridExecute()
{
    applyPreset(QStringLiteral("SendGrid"), 587, explicitTls);
}

// SMTP2GO takes STARTTLS on 2525 as well: a log-in never goes over a plain connection.
void TDMEmailSettings::ActionEmailUseSMTP2GoExecute()
{
    applyPreset(QStringLiteral("SMTP2GO"), 2525, explicitTls);
}
