/*
 * Moves values between live components and an ini file, through a getter and a setter kept for
 * each listed property. The functions that list a property all end in an Entry, and reading and
 * writing walk those entries in the order they were listed, so that order is also the order in
 * which setters run. The text last exchanged with the file is kept in m_known, and
 * StoreChangesQuietly compares against it to write differences alone. Without a storage name
 * nothing is read or written.
 */
#include "Platform/Ui/Core/PropertiesStore.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMetaProperty>
#include <QWidget>

#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Core/WindowPlacement.h"

namespace Ui {

PropertiesStore::PropertiesStore(QObject *parent) : QObject(parent) {}

void PropertiesStore::addProperty(QObject *component, const QString &storedName, const char *qtProperty)
{
    // Without a Qt property name the stored name serves as one, so it must then be spelled exactly
    // as the Qt property is.
    const QByteArray name = qtProperty ? QByteArray(qtProperty)
                            : storedName == QLatin1String("Name") ? QByteArray("objectName")
                                                                  : storedName.toLatin1();
    // The store does not own the component, which may be destroyed first. The getter then gives an
    // invalid value, which the storing functions skip, and the setter does nothing.
    QPointer<QObject> guarded(component);
    addProperty(component, storedName,
                [guarded, name]() { return guarded ? guarded->property(name.constData()) : QVariant(); },
                [guarded, name](const QVariant &value) {
                    if (guarded)
                        guarded->setProperty(name.constData(), value);
                });
}

void PropertiesStore::addProperties(QObject *component, const QStringList &qtProperties)
{
    for (const QString &property : qtProperties)
        addProperty(component, property);
}

void PropertiesStore::addProperty(QObject *component, const QString &storedName, Getter getter, Setter setter)
{
    // The object name is copied now as a fallback: sectionOf uses it once the component is gone or
    // has an empty name.
    m_entries.append(Entry{component, component ? component->objectName() : QString(), storedName,
                           std::move(getter), std::move(setter)});
}

void PropertiesStore::addProperty(const QString &componentName, const QString &storedName, Getter getter,
                                  Setter setter)
{
    // With no component to ask, the section stays the name given here.
    m_entries.append(Entry{nullptr, componentName, storedName, std::move(getter), std::move(setter)});
}

// Lists four separate entries that differ only in the QRect functions they call. The getters read
// BoundsToKeep, while the setters start from NormalBounds.
void PropertiesStore::addWindowBounds(QWidget *window)
{
    QPointer<QWidget> guarded(window);
    auto add = [&](const QString &name, int (QRect::*get)() const, void (QRect::*set)(int)) {
        addProperty(window, name,
                    [guarded, get]() { return guarded ? QVariant((BoundsToKeep(guarded).*get)()) : QVariant(); },
                    [guarded, set](const QVariant &value) {
                        if (!guarded)
                            return;
                        // One stored number changes one side of the rectangle, and the whole of it
                        // is set again. With normal bounds at 100,100 sized 800 x 600, a stored
                        // Left of 50 gives 50,100 and still 800 x 600; QRect::setLeft would have
                        // widened it to 850.
                        QRect bounds = NormalBounds(guarded);
                        (bounds.*set)(value.toInt());
                        guarded->setGeometry(bounds);
                    });
    };
    add(QStringLiteral("Height"), &QRect::height, &QRect::setHeight);
    // Left and Top move the window; they keep its size.
    add(QStringLiteral("Left"), &QRect::left, &QRect::moveLeft);
    add(QStringLiteral("Top"), &QRect::top, &QRect::moveTop);
    add(QStringLiteral("Width"), &QRect::width, &QRect::setWidth);
}

// List this after addWindowBounds for the same window: setters run in listing order, and the
// maximised case below works on normal bounds that must have been restored by then.
void PropertiesStore::addWindowState(QWidget *window)
{
    QPointer<QWidget> guarded(window);
    addProperty(window, QStringLiteral("WindowState"),
                [guarded]() { return guarded ? QVariant(WindowStateText(guarded->windowState())) : QVariant(); },
                [guarded](const QVariant &value) {
                    if (!guarded)
                        return;
                    const Qt::WindowStates state = WindowStateFromText(value.toString());
                    // The bounds restored before belong to the normal state, which a maximised
                    // window goes back to and the window manager maximises it on; kept on a
                    // larger screen, or on a monitor gone since, they would open out of reach.
                    // A window restored normal is kept on the screen as it shows, by its real
                    // frame.
                    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
                        KeepRestoredNormalBoundsInside(guarded);
                    guarded->setWindowState(state);
                });
}

QString PropertiesStore::sectionOf(const Entry &entry) const
{
    // The component's current name, so that a component named after it was listed still files
    // under its own name.
    if (entry.component && !entry.component->objectName().isEmpty())
        return entry.component->objectName();
    return entry.componentName;
}

QString PropertiesStore::knownKey(const Entry &entry) const
{
    // The line break keeps section and key apart: without it, section "A" with key "BC" and
    // section "AB" with key "C" would share one entry in m_known.
    return sectionOf(entry) + QLatin1Char('\n') + entry.storedName;
}

// Takes the texts from the getters, not from the file, so it is called only where the file has
// just been written or found equal to them.
void PropertiesStore::rememberCurrent()
{
    m_known.clear();
    for (const Entry &entry : std::as_const(m_entries))
        if (const QVariant value = entry.getter(); value.isValid())
            m_known.insert(knownKey(entry), valueToText(value));
}

void PropertiesStore::RestoreFrom()
{
    // Cleared even where there is no file to read: StoreChangesQuietly then takes each property
    // that has a value as changed and writes them all.
    m_known.clear();
    if (m_storageName.isEmpty() || !QFileInfo::exists(m_storageName))
        return;
    const Sys::IniFile ini = Sys::IniFile::load(m_storageName);
    for (const Entry &entry : std::as_const(m_entries)) {
        const QString section = sectionOf(entry);
        if (!ini.contains(section, entry.storedName))
            continue;
        // The present value is read only for its type, which tells textToValue how to convert.
        // Text that does not convert leaves the component as it is.
        const QVariant current = entry.getter();
        const QVariant value = textToValue(ini.value(section, entry.storedName), current);
        if (value.isValid())
            entry.setter(value);
        // The file's own wording is remembered, not the converted value's. A Bool kept as "1" is
        // restored as true, but its text is now "True", so StoreChangesQuietly counts it as
        // changed and rewrites it.
        m_known.insert(knownKey(entry), ini.value(section, entry.storedName));
    }
}

void PropertiesStore::StoreTo()
{
    if (m_storageName.isEmpty())
        return;
    // Starts empty, not from the existing file: a key that is not listed here, or whose getter
    // gives no value, is gone after the save.
    Sys::IniFile ini;
    for (const Entry &entry : std::as_const(m_entries)) {
        const QVariant value = entry.getter();
        if (value.isValid())
            ini.setValue(sectionOf(entry), entry.storedName, valueToText(value));
    }
    // Some modules store their properties each time they close, and some close at every ticket:
    // a file that says the same already is left alone (reading it costs less than the write
    // with its syncs and rename).
    if (QFile stored(m_storageName); stored.open(QIODevice::ReadOnly) && stored.readAll() == ini.toText()) {
        // Nothing was written, but the file is now known to hold these texts, so later changes are
        // measured from them.
        rememberCurrent();
        return;
    }
    QString error;
    // Throwing here skips rememberCurrent, so m_known still describes the last successful exchange
    // and the changes still count as unsaved.
    if (!ini.save(m_storageName, &error))
        throw VdError(QStringLiteral("Cannot write the file \"%1\": %2").arg(m_storageName, error));
    rememberCurrent();
}

bool PropertiesStore::StoreChangesQuietly() noexcept
{
    try {
        // True means that nothing failed, not that a file was written: it is also the answer
        // without a storage name and without changes.
        if (m_storageName.isEmpty())
            return true;
        // Holds pointers into m_entries, so the list must not grow until the save is done; a
        // getter must not list further properties.
        QList<std::pair<const Entry *, QString>> changed;
        for (const Entry &entry : std::as_const(m_entries)) {
            const QVariant value = entry.getter();
            if (!value.isValid())
                continue;
            const QString text = valueToText(value);
            const auto known = m_known.constFind(knownKey(entry));
            // A property without a remembered text, such as one missing from the file when it was
            // read, counts as changed.
            if (known == m_known.cend() || *known != text)
                changed.append({&entry, text});
        }
        if (changed.isEmpty())
            return true;
        Sys::IniFile ini = QFileInfo::exists(m_storageName) ? Sys::IniFile::load(m_storageName) : Sys::IniFile();
        const QByteArray before = ini.toText();
        for (const auto &[entry, text] : std::as_const(changed)) {
            ini.setValue(sectionOf(*entry), entry->storedName, text);
            m_known.insert(knownKey(*entry), text);
        }
        // Compares with the file as just loaded: where another copy of the program has already
        // stored the same values, the write is spared.
        if (ini.toText() == before)
            return true;
        QString error;
        if (!ini.save(m_storageName, &error))
            throw VdError(QStringLiteral("Cannot write the file \"%1\": %2").arg(m_storageName, error));
        return true;
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
        return false;
    }
}

// The getters called by StoreTo may throw only what derives from std::exception: anything else
// would leave a noexcept function and end the program.
bool PropertiesStore::StoreToQuietly() noexcept
{
    try {
        StoreTo();
        return true;
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
        return false;
    }
}

// Must stay the counterpart of textToValue: a type given its own form here needs a matching case
// there. An opaque red is written as "#ffff0000", with the alpha first.
QString PropertiesStore::valueToText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    case QMetaType::QColor:
        return value.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QStringList:
        return value.toStringList().join(QLatin1Char(','));
    default:
        return value.toString();
    }
}

// The type of "like" picks the conversion. An invalid result means that the text could not be
// read, which RestoreFrom takes as leaving the property alone.
QVariant PropertiesStore::textToValue(const QString &text, const QVariant &like)
{
    switch (like.typeId()) {
    case QMetaType::Bool:
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return false;
        return {};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: {
        // The flag tells a real 0 from text that is no number: "12px" gives nothing instead of 0.
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!ok)
            return {};
        QVariant value(number);
        value.convert(like.metaType());
        return value;
    }
    case QMetaType::Double: {
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case QMetaType::QFont: {
        QFont font;
        return font.fromString(text) ? QVariant(font) : QVariant();
    }
    case QMetaType::QColor: {
        const QColor color = QColor::fromString(text);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case QMetaType::QStringList:
        // Splitting an empty text would give a list of one empty item, so an empty list would not
        // come back as it was stored.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    // An unknown type means that the getter had no value to show a type by; the setter then gets
    // the plain text.
    case QMetaType::UnknownType:
    case QMetaType::QString:
        return text;
    default: {
        QVariant value(text);
        return value.convert(like.metaType()) ? value : QVariant();
    }
    }
}

} // namespace Ui
