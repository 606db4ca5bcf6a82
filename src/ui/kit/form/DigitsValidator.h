#pragma once
// A pattern check for short numeric line edits that first reads the digits of every script
// as ASCII digits (and the Arabic decimal separator as a point): a number typed or pasted on
// a Persian or Arabic keyboard is kept (as ASCII) instead of being refused key by key.
#include "core/util/Digits.h"

#include <QRegularExpressionValidator>

namespace halvo {

class DigitsValidator final : public QRegularExpressionValidator {
public:
    DigitsValidator(const QString& pattern, QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(pattern), parent) {}

    State validate(QString& input, int& pos) const override {
        // A digit written as a surrogate pair becomes one character: the cursor follows.
        pos = int(digits::toAscii(input.left(pos)).size());
        input = digits::toAscii(input);
        input.replace(QChar(0x066B), u'.');  // the Arabic decimal separator
        return QRegularExpressionValidator::validate(input, pos);
    }
};

}  // namespace halvo
