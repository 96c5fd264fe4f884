#pragma once

// Display texts built from templates with numbered placeholders, so a
// translated text may use its arguments in any order and each argument
// carries its own type:
//
//     NRV::Strings::TextTemplate t("Invalid Index (%1%)");
//     t.AddArgument(12).Result();                  // "Invalid Index (12)"
//
// A placeholder is the text between two "%"; "%%" writes one "%". Its
// specification is [fill] argument [":" width [":" precision]] with an
// optional "x" anywhere:
//   - a first character other than 1-9, "-", ":" and "x" is the fill
//     character ("0" therefore means zero fill);
//   - argument numbers count from 1; 0 or a number past the last argument
//     writes nothing;
//   - a positive width pads to that many characters: with a fill character
//     in front (a zero fill goes after a leading minus of a text), without
//     one by appending blanks;
//   - a negative width pads the same way and then keeps only the last
//     |width| characters;
//   - the precision applies to floating-point arguments only: that many
//     decimals, truncated rather than rounded, appended after the padding;
//   - "x" reads a text argument as a number (see ParseInt in NumberText.h)
//     and writes it in upper-case hexadecimal, with at least width digits.
// Floating-point arguments show only their integer part unless a precision is
// given; a negative one of -1 or below gives up one place of its width to
// the sign, and its fill goes in front of the sign. Integer arguments are
// texts (their decimal digits), so "x" and the text padding rules apply to
// them. A placeholder left open at the end of the template is dropped.
//
// Widths and precisions above MAX_FIELD are treated as MAX_FIELD, so a short
// template can never ask for an unbounded text.
//
// TextTemplate works on narrow text, TextTemplateW on 16-bit text; both
// behave the same, character for character.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace NRV::Strings {

template <typename CharT>
struct BasicTemplateArgument {
    using String = std::basic_string<CharT>;

    String Text;
    double Value = 0.0;
    // True when the argument was given as a floating-point number.
    bool IsNumber = false;

    BasicTemplateArgument() = default;
    // A null pointer is the empty text.
    BasicTemplateArgument(const CharT* text);
    BasicTemplateArgument(std::basic_string_view<CharT> text);
    BasicTemplateArgument(const String& text);
    // Integers become their decimal text.
    template <std::integral I>
    requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char> && !std::is_same_v<I, char8_t> &&
             !std::is_same_v<I, char16_t> && !std::is_same_v<I, char32_t> &&
             !std::is_same_v<I, wchar_t>) BasicTemplateArgument(I value)
        : Text(IntegerText(value)) {}
    // Text is the value with 30 significant digits.
    BasicTemplateArgument(double value);

private:
    static String IntegerText(long long value);
    static String IntegerText(unsigned long long value);
    template <std::signed_integral I>
    static String IntegerText(I value) {
        return IntegerText(static_cast<long long>(value));
    }
    template <std::unsigned_integral I>
    static String IntegerText(I value) {
        return IntegerText(static_cast<unsigned long long>(value));
    }
};

template <typename CharT>
class BasicTextTemplate {
public:
    using String = std::basic_string<CharT>;
    using StringView = std::basic_string_view<CharT>;
    using Argument = BasicTemplateArgument<CharT>;

    static constexpr int MAX_FIELD = 1024;

    BasicTextTemplate() = default;
    explicit BasicTextTemplate(StringView text) : template_(text) {}

    // Stores the template and forgets the arguments.
    void SetTemplate(StringView text);
    // Appends an argument; returns this template for chaining.
    BasicTextTemplate& AddArgument(Argument argument);
    // The template with every placeholder replaced.
    String Result() const;

    const String& Template() const { return template_; }
    const std::vector<Argument>& Arguments() const { return arguments_; }

private:
    String template_;
    std::vector<Argument> arguments_;
};

using TemplateArgument = BasicTemplateArgument<char>;
using TextTemplate = BasicTextTemplate<char>;
using TemplateArgumentW = BasicTemplateArgument<char16_t>;
using TextTemplateW = BasicTextTemplate<char16_t>;

extern template struct BasicTemplateArgument<char>;
extern template struct BasicTemplateArgument<char16_t>;
extern template class BasicTextTemplate<char>;
extern template class BasicTextTemplate<char16_t>;

} // namespace NRV::Strings
