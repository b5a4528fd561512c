#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Data {
class Dataset;
}

// The stored weights a kiosk's lists show the driver (a truck's tare, a weigh-in's weight), each
// beside its stored column in a field of its own that holds it in the unit the scale display
// shows. Stored weights are in the unit table's base unit; a computer whose scale weighs in
// another unit (kilograms on a database in pounds) would otherwise put pounds under a display in
// kilograms. The stored column is left as it is: the weighings read and write it.
class TShownWeights : public QObject {
    Q_OBJECT
public:
    explicit TShownWeights(QObject *owner) : QObject(owner) {}

    // A stored weight in the display's unit; the kiosk screen installs it, as the display's unit
    // is the screen's to know. Unset, a weight reads as stored.
    std::function<qint64(qint64)> InDisplayedUnit;

    // The field a list shows for a stored weight column.
    static QString FieldName(const QString &stored) { return stored + QStringLiteral("_shown"); }
    // Gives a closed list the shown field of one stored weight column.
    void Add(Data::Dataset *list, const QString &stored);
    // The lists work their shown weights out again: the display's unit is known once the scale's
    // set-up is read and its first frame names the unit, after the lists were read.
    void Recalculate();

private:
    void Calculate(Data::Dataset *list, const QString &stored) const;

    QList<QPointer<Data::Dataset>> FLists;
};
