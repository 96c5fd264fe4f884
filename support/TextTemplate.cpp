/*
 * Expands numbered placeholders in a stored template. Result walks the template and hands each
 * text between two percent signs to ReadPlaceholder. The chosen argument then goes to FormatNumber
 * if it was built from a double, and to FormatText otherwise; both formatters share Pad and Cut
 * for widths. Arguments become text when they are constructed, so Result only reads them. The
 * narrow and 16-bit instantiations at the end match the extern declarations in the header.
 */
#include "support/TextTemplate.h"

#include "support/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace NRV::Strings {

namespace {

// Each byte becomes one CharT by value; callers here pass only snprintf's ASCII output.
template <typename CharT>
std::basic_string<CharT> Widen(std::string_view ascii) {
    return std::basic_string<CharT>(ascii.begin(), ascii.end());
}

template <typename CharT>
bool IsDigit(CharT c) {
    return c >= CharT('0') && c <= CharT('9');
}

// A placeholder's specification, read as documented in the header.
template <typename CharT>
struct Placeholder {
    CharT Fill = CharT(0);
    bool HasFill = false;
    bool Hex = false;
    // Argument number, width, precision.
    long Fields[3] = {0, 0, 0};

    long Argument() const { return Fields[0]; }
    long Width() const { return Fields[1]; }
    long Precision() const { return Fields[2]; }
};

// One pass over the specification: a leading character that is not 1-9, '-', ':' or 'x' becomes
// the fill, digits build the current field, '-' anywhere marks the current field negative, ':'
// moves to the next field, and 'x' sets hex wherever it stands; other characters are ignored.
// Example "02:-5:2": fill '0', argument 2, width -5, precision 2. A leading '0' is always the
// fill, never a digit.
template <typename CharT>
Placeholder<CharT> ReadPlaceholder(std::basic_string_view<CharT> spec) {
    constexpr long limit = BasicTextTemplate<CharT>::MAX_FIELD;
    constexpr long saturated = 1000000000;
    Placeholder<CharT> p;
    bool negative[3] = {false, false, false};
    std::size_t field = 0;
    for (std::size_t i = 0; i < spec.size(); ++i) {
        CharT c = spec[i];
        if (i == 0 && !(c >= CharT('1') && c <= CharT('9')) && c != CharT('-') && c != CharT(':') &&
            c != CharT('x')) {
            p.Fill = c;
            p.HasFill = true;
        } else if (IsDigit(c)) {
            // Digits after a third ':' fall outside the three fields and are dropped.
            if (field < 3) {
                // Saturating keeps the sum from overflowing; a saturated
                // argument number still refers to no argument.
                p.Fields[field] = std::min(p.Fields[field] * 10 + long(c - CharT('0')), saturated);
            }
        } else if (c == CharT('-')) {
            if (field < 3) {
                negative[field] = true;
            }
        } else if (c == CharT(':')) {
            ++field;
        } else if (c == CharT('x')) {
            p.Hex = true;
        }
    }
    // Width and precision are clamped before the sign is applied, so a width lies between
    // -MAX_FIELD and MAX_FIELD. The argument number is left saturated, and a negative one is below
    // 1; Result skips both.
    for (std::size_t f = 0; f < 3; ++f) {
        if (f > 0) {
            p.Fields[f] = std::min(p.Fields[f], limit);
        }
        if (negative[f]) {
            p.Fields[f] = -p.Fields[f];
        }
    }
    return p;
}

// Pads text to width (already positive) as the placeholder asks.
template <typename CharT>
void Pad(std::basic_string<CharT>& text, std::size_t width, const Placeholder<CharT>& p,
         bool zeroFillAfterSign) {
    // Without a fill the text is left-aligned with blanks. With zeroFillAfterSign, "-12" at width
    // 5 and fill '0' becomes "-0012"; any other fill goes in front, e.g. '*' gives "**-12".
    if (width == 0 || text.size() >= width) {
        return;
    }
    std::size_t missing = width - text.size();
    if (!p.HasFill) {
        text.append(missing, CharT(' '));
    } else if (zeroFillAfterSign && p.Fill == CharT('0') && !text.empty() &&
               text[0] == CharT('-')) {
        text.insert(1, missing, p.Fill);
    } else {
        text.insert(0, missing, p.Fill);
    }
}

// Keeps the last width characters: "12345" cut to 3 is "345".
template <typename CharT>
void Cut(std::basic_string<CharT>& text, std::size_t width) {
    if (text.size() > width) {
        text.erase(0, text.size() - width);
    }
}

// Worked example: value -3.75, specification "01:4:2". The integer text is "-3", and the width
// drops to 3 for the sign. Pad puts the zero in front of the minus, giving "0-3". The decimals are
// then 7 and 5, taken from the fractional part of successive products by 10, so the result is
// "0-3.75".
template <typename CharT>
std::basic_string<CharT> FormatNumber(double value, const Placeholder<CharT>& p) {
    // "%.0f" of the truncated magnitude writes every integer digit exactly,
    // even past the range of any integer type ("inf" and "nan" stay words).
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::trunc(std::fabs(value)));
    std::basic_string<CharT> text;
    if (value < 0) {
        text.push_back(CharT('-'));
    }
    text += Widen<CharT>(digits);

    long width = p.Width();
    // Only values of -1 or below give up the place; -0.5 gives "-0" but keeps its full width.
    if (value <= -1 && width != 0) {
        --width;
    }
    bool cut = width < 0;
    std::size_t w = std::size_t(width < 0 ? -width : width);
    Pad(text, w, p, false);
    if (cut) {
        Cut(text, w);
    }

    // The decimals are added after padding and cutting, so they never count toward the width and
    // are never cut.
    if (p.Precision() > 0) {
        text.push_back(CharT('.'));
        double rest = std::fabs(value);
        for (long i = 0; i < p.Precision(); ++i) {
            rest *= 10;
            double digit = std::fmod(rest, 10.0);
            // Past the double range the product is infinite and has no
            // digits left to give.
            int d = std::isfinite(digit) ? int(digit) : 0;
            text.push_back(CharT('0' + d));
        }
    }
    return text;
}

// In hex mode the parsed value is kept to 32 bits and zero-filled on the left to the width. For
// example, "255" at width 4 gives "00FF", and Pad then has nothing to add. A negative width still
// cuts: "1FF" at -2 becomes "FF".
template <typename CharT>
std::basic_string<CharT> FormatText(const std::basic_string<CharT>& argument,
                                    const Placeholder<CharT>& p) {
    long width = p.Width();
    bool cut = width < 0;
    std::size_t w = std::size_t(width < 0 ? -width : width);

    std::basic_string<CharT> text;
    if (p.Hex) {
        char digits[16];
        std::uint32_t bits = std::uint32_t(ParseInt(std::basic_string_view<CharT>(argument)));
        std::snprintf(digits, sizeof digits, "%X", unsigned(bits));
        text = Widen<CharT>(digits);
        if (text.size() < w) {
            text.insert(0, w - text.size(), CharT('0'));
        }
    } else {
        text = argument;
    }
    Pad(text, w, p, true);
    if (cut) {
        Cut(text, w);
    }
    return text;
}

} // namespace

// A null pointer leaves Text empty instead of constructing a string from it.
template <typename CharT>
BasicTemplateArgument<CharT>::BasicTemplateArgument(const CharT* text) {
    if (text != nullptr) {
        Text = text;
    }
}

template <typename CharT>
BasicTemplateArgument<CharT>::BasicTemplateArgument(std::basic_string_view<CharT> text)
    : Text(text) {}

template <typename CharT>
BasicTemplateArgument<CharT>::BasicTemplateArgument(const String& text) : Text(text) {}

// Result formats from Value; Text keeps the %.30g spelling for readers of Arguments().
template <typename CharT>
BasicTemplateArgument<CharT>::BasicTemplateArgument(double value) : Value(value), IsNumber(true) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.30g", value);
    Text = Widen<CharT>(digits);
}

template <typename CharT>
auto BasicTemplateArgument<CharT>::IntegerText(long long value) -> String {
    // 32 characters hold any 64-bit value with its sign.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", value);
    return Widen<CharT>(digits);
}

template <typename CharT>
auto BasicTemplateArgument<CharT>::IntegerText(unsigned long long value) -> String {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%llu", value);
    return Widen<CharT>(digits);
}

template <typename CharT>
void BasicTextTemplate<CharT>::SetTemplate(StringView text) {
    // Clearing the arguments keeps the previous arguments from filling the new template's
    // placeholders.
    template_ = text;
    arguments_.clear();
}

template <typename CharT>
BasicTextTemplate<CharT>& BasicTextTemplate<CharT>::AddArgument(Argument argument) {
    arguments_.push_back(std::move(argument));
    return *this;
}

// Example: "a%1%b%%c%" with argument 5 gives "a5b%c". The "%%" writes one percent sign, and the
// final unmatched '%' ends the output there.
template <typename CharT>
auto BasicTextTemplate<CharT>::Result() const -> String {
    String out;
    StringView text = template_;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != CharT('%')) {
            out.push_back(text[i++]);
            continue;
        }
        // The search starts after the opening '%', so "%%" finds an empty specification.
        std::size_t close = text.find(CharT('%'), i + 1);
        if (close == StringView::npos) {
            break;
        }
        StringView spec = text.substr(i + 1, close - i - 1);
        i = close + 1;
        if (spec.empty()) {
            out.push_back(CharT('%'));
            continue;
        }
        Placeholder<CharT> p = ReadPlaceholder(spec);
        // An argument number of 0, a negative number or one past the last argument writes nothing
        // and consumes the placeholder.
        if (p.Argument() < 1 || std::size_t(p.Argument()) > arguments_.size()) {
            continue;
        }
        const Argument& argument = arguments_[std::size_t(p.Argument()) - 1];
        out += argument.IsNumber ? FormatNumber(argument.Value, p) : FormatText(argument.Text, p);
    }
    return out;
}

template struct BasicTemplateArgument<char>;
template struct BasicTemplateArgument<char16_t>;
template class BasicTextTemplate<char>;
template class BasicTextTemplate<char16_t>;

} // namespace NRV::Strings
