/*
 * Holds a sale line's quantities and amounts to two fixed limits, through one check that compares
 * exact decimals and turns to doubles only to word the error.
 */
#include "Tickets/Pricing/SaleLineLimits.h"

#include <QLocale>

#include "Platform/Sys/Program/VdError.h"

namespace SaleLineLimits {

namespace {

// The value with its digits grouped as the site writes numbers.
QString shown(const Data::Decimal &value, int decimals)
{
    QLocale locale;
    // Clears options such as omitted group separators, on this copy of the locale only.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value.toDouble(), 'f', decimals);
}

void check(const QString &what, const Data::Decimal &value, const Data::Decimal &limit, int decimals)
{
    // The limit holds for both signs, and a value equal to it passes.
    const Data::Decimal magnitude = value.isNegative() ? -value : value;
    if (magnitude <= limit)
        return;
    throw VdError(QStringLiteral("A %1 of %2 is more than a sale line holds: at most %3.")
                      .arg(what, shown(value, qMin(value.scale(), decimals)), shown(limit, decimals)));
}

} // namespace

Data::Decimal MaxQuantity()
{
    // The text must stay a valid decimal, since the parsed result is dereferenced at once.
    return *Data::Decimal::parse(u"999999999999.999");
}

Data::Decimal MaxAmount()
{
    return *Data::Decimal::parse(u"9999999999999.99");
}

void CheckQuantity(const QString &what, const Data::Decimal &value)
{
    check(what, value, MaxQuantity(), 3);
}

void CheckAmount(const QString &what, const Data::Decimal &value)
{
    check(what, value, MaxAmount(), 2);
}

} // namespace SaleLineLimits
