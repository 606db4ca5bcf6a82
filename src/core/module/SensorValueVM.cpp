#include "core/module/SensorValueVM.h"

#include "core/util/LocalText.h"

#include <cmath>

namespace halvo {

QString SensorValueVM::to_string_for_ui() const {
    const int code = type ? type->code : -1;
    int decimals = 1;
    const char* unit = "";
    switch (code) {
    case 1: unit = "°C/%"; break;
    case 2: unit = "°"; break;
    case 3: unit = "%"; break;
    case 4:
        decimals = 2;
        unit = "m";
        break;
    case 5: unit = "%"; break;
    case 6: unit = "L"; break;
    case 50: unit = "test"; break;
    default: break;
    }
    double v = value.value_or(0.0);
    if (!std::isfinite(v)) v = 0.0;  // a reading too large for a double reads as inf
    // Fixed notation, '.' as the decimal mark and no grouping, whatever the locale; a
    // negative reading keeps its sign in front in a right-to-left text.
    return ltrInRtl(QString::number(v, 'f', decimals) + QString::fromUtf8(unit));
}

}  // namespace halvo
