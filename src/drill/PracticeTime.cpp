#include "PracticeTime.h"

#include "NumberText.h"

#include <cmath>
#include <iterator>

namespace wq::drill {

QStringList practiceTimeItems()
{
    return {QStringLiteral("一分鐘"),   QStringLiteral("五分鐘"),   QStringLiteral("十分鐘"),
            QStringLiteral("十五分鐘"), QStringLiteral("二十分鐘"), QStringLiteral("三十分鐘"),
            QStringLiteral("自訂…")};
}

int tenthsForChoice(int index)
{
    constexpr int kTenths[] = {600, 3000, 6000, 9000, 12000, 18000};
    return index >= 0 && index < int(std::size(kTenths)) ? kTenths[index] : kDefaultTenths;
}

std::optional<int> customTenths(QStringView entry)
{
    const double tenths = readLeniently(entry) * 10.0;
    // rint rounds halves to even in the default rounding mode, which nothing here changes.
    const double rounded = std::rint(tenths);
    if (!(rounded <= kMaxTenths)) // also catches infinity
        return std::nullopt;
    return rounded < 1.0 ? 0 : int(rounded);
}

} // namespace wq::drill
