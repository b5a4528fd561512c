#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <utility>

class QAction;
namespace Data {
class DataSource;
class MemTable;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
class PropertiesStore;
}

// The settings of one SMTP account: the server and how to log in, whether sending by SMTP is in
// use (Tag non-zero). AuthType: 0 none, 1 default (user name and password), 2 SASL; UseTLS:
// 0 no TLS, 1 implicit TLS, 2 require STARTTLS, 3 STARTTLS when offered.
struct TSmtpAccountSettings {
    QString Host;
    quint16 Port = 25;
    int AuthType = 1;
    QString Username;
    QString Password;
    int UseTLS = 0;
    QString MailAgent; // the sender address a relay preset brings; not stored
    QString HeloName;  // from a preset; neither stored nor used
    int Tag = 0;
};

// The outgoing-mail settings of this computer, kept in the settings file
// "TDMEmailSettings_settings.ini" of the settings folder: read when an instance is made; what it
// changed is written when it goes, over what other copies of the program stored meanwhile. Also carries the three relay presets, the e-mail-via choice list of customer
// records and the probe that tells whether the computer reaches its mail server.
//
// The preset accounts (host, HELO name, user name, password, sender) are configuration of the
// installation, in "EmailRelayPresets.ini" of the settings folder (sections "Mailjet",
// "SendGrid", "SMTP2GO"); the program carries none.
class TDMEmailSettings : public QObject {
    Q_OBJECT
public:
    explicit TDMEmailSettings(QObject *owner = nullptr);
    ~TDMEmailSettings() override;

    // The sender and the reply-to addresses.
    struct MessageSettings {
        QString FromAddress;
        QString FromText;
        QStringList ReplyTo;
    } IdMessageSettings;
    QStringList IdMessageTicketBody;
    QStringList IdMessageInvoiceBody;
    TSmtpAccountSettings IdSMTPSettings;
    QString SSLMethod = QStringLiteral("sslvTLSv1_2");

    Ui::ActionList *ActionListEmail = nullptr;
    // Enabled: mail goes through the user's default mail client instead of SMTP.
    QAction *InternetSendMail1 = nullptr;
    QAction *ActionEmailUseMailjet = nullptr;
    QAction *ActionEmailUseSendGrid = nullptr;
    QAction *ActionEmailUseSMTP2Go = nullptr;
    Data::MemTable *FDMemTableEmailVia = nullptr;
    Data::DataSource *DataSourceEmailVia = nullptr;
    Ui::EditRepository *cxEditRepositoryEmail = nullptr;
    // The edit of the email_ticket_via columns of customer records.
    Ui::EditRepositoryItem *cxEditRepositoryEmailLookupComboBoxEmailVia = nullptr;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1 = nullptr;

    bool IsEmailEnabled() const;
    // Whether sending is on as the settings file says now (whichever copy of the program wrote
    // it); reads the file and writes nothing.
    static bool IsStoredEmailEnabled();
    // Writes the settings to the file; when that switches sending on or off,
    // EmailSettingsNotices tells so. The module also stores what it changed as it goes.
    void Save();
    // Why a mail asked for cannot go while neither way of sending is on, in the user's words and
    // naming the setting that turns it on.
    static QString NotSetUpText();
    // A TCP connect to the host (time-out 2 s): whether this computer reaches that server. The
    // send asks it of the configured mail server, which may well sit on the site's own network.
    bool IsHostReachable(const QString &host, quint16 port);

    void ActionEmailUseMailjetExecute();
    void ActionEmailUseSendGridExecute();
    void ActionEmailUseSMTP2GoExecute();

    static QString SettingsFileName();
    static QString PresetsFileName();

private:
    void createEmailViaTable();
    // Whether sending was on as the file was last read or written.
    bool m_storedEnabled = false;
    // The password and its protected text as last read or made.
    std::pair<QString, QString> m_passwordText;
    // Made only to read the file: nothing is written back when it goes.
    bool m_readOnly = false;
    void tellIfSwitched();
    void listStoredProperties();
    void applyPreset(const QString &name, quint16 port, int useTls);
};
