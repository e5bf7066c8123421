// Automation strings and variants, and the UTF-16 conversions of the "ANSI" code page.
#include <gtest/gtest.h>

#include <string>

#include "platform/com_object.h"
#include "support/fresh_root.h"
#include "win/codepage.h"
#include "win/kernel.h"
#include "win/oleauto.h"

namespace {

using StringsTest = testsupport::PlatformTest;

// The string is allocated from a terminated source, so its length comes from the terminator: four
// UTF-16 units, which SysStringByteLen reports as 4 × 2 = 8 bytes, terminator excluded.
TEST_F(StringsTest, BstrKeepsItsLengthAndTerminator) {
    BSTR text = SysAllocString(u"Orvo");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 4u);
    EXPECT_EQ(SysStringByteLen(text), 8u);
    EXPECT_EQ(std::u16string(text), u"Orvo");
    SysFreeString(text);

    // Counted strings may hold zeros; a null source gives room of that length.
    const char16_t withZero[] = {u'a', 0, u'b'};
    // With an explicit length the zero at index 1 does not shorten the string, and index 3, one
    // past the counted length, still holds an added terminator.
    text = SysAllocStringLen(withZero, 3);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(text[2], u'b');
    EXPECT_EQ(text[3], 0);
    SysFreeString(text);
    // Without a source the contents are left unspecified, so the test checks only the terminator
    // at index 5.
    text = SysAllocStringLen(nullptr, 5);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(text[5], 0);
    SysFreeString(text);

    // Null inputs: allocating from null yields null, the length of null is zero, and freeing null
    // must simply return.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

// A COM object that sets a caller's flag when it is destroyed, so the test can see that
// VariantClear released the last reference.
class Counted final : public platform::ComObject<IUnknown> {
  public:
    explicit Counted(bool* gone) : gone_(gone) {}
    ~Counted() override { *gone_ = true; }

  private:
    bool* gone_;
};

TEST_F(StringsTest, VariantClearFreesWhatTheVariantOwns) {
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(value.vt, VT_EMPTY);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(u"held"); // freed by the clear (the leak checker watches)
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);

    bool gone = false;
    value.vt = VT_UNKNOWN;
    // detach hands the variant the only reference, so the Release inside VariantClear drops the
    // count to zero and runs the destructor that sets gone.
    value.punkVal = platform::makeComObject<Counted>(&gone).detach();
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_TRUE(gone);

    // The clear above left the variant empty, so only vt changes here and no pointer member is set
    // for this type.
    value.vt = 0x4000; // a by-reference type we do not know
    EXPECT_EQ(VariantClear(&value), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

// One row of the round-trip table: a label for failure messages, the UTF-16 text, and the bytes
// expected from it in both pages.
struct Conversion {
    const char* what;
    std::u16string wide;
    std::string narrow;
};

class CodePageTest : public testsupport::PlatformTest,
                     public ::testing::WithParamInterface<Conversion> {};

TEST_P(CodePageTest, ConvertsBothWaysInTheAnsiAndUtf8Pages) {
    const Conversion& c = GetParam();
    // Every row expects identical bytes from both pages, so the "ANSI" page here encodes as UTF-8.
    for (UINT page : {CP_ACP, CP_UTF8}) {
        const int length = static_cast<int>(c.wide.size());
        // Sizing call: with a null output and size 0 it only returns the needed byte count, and
        // with an explicit length no terminator is counted.
        const int needed =
            WideCharToMultiByte(page, 0, c.wide.data(), length, nullptr, 0, nullptr, nullptr);
        ASSERT_EQ(needed, static_cast<int>(c.narrow.size())) << c.what;
        std::string narrow(static_cast<std::size_t>(needed), '\0');
        EXPECT_EQ(WideCharToMultiByte(page, 0, c.wide.data(), length, narrow.data(), needed,
                                      nullptr, nullptr),
                  needed);
        EXPECT_EQ(narrow, c.narrow) << c.what;

        // The same two steps in the other direction: size first, then convert into exactly that
        // many units, and the result must equal the source text.
        const int back = MultiByteToWideChar(page, 0, c.narrow.data(),
                                             static_cast<int>(c.narrow.size()), nullptr, 0);
        std::u16string wide(static_cast<std::size_t>(back), u'\0');
        MultiByteToWideChar(page, 0, c.narrow.data(), static_cast<int>(c.narrow.size()),
                            wide.data(), back);
        EXPECT_EQ(wide, c.wide) << c.what;
    }
}

// The rows cover plain ASCII, characters of three bytes each (four characters give twelve bytes),
// one character of two bytes, and one character that UTF-16 stores as two units but the narrow
// form gives as a single four-byte sequence.
INSTANTIATE_TEST_SUITE_P(
    Texts, CodePageTest,
    ::testing::Values(Conversion{"ascii", u"Orvo GLIMMERCAM Video Capture Device",
                                 "Orvo GLIMMERCAM Video Capture Device"},
                      Conversion{"japanese", u"\u30db\u30ef\u30a4\u30c8",
                                 "\xe3\x83\x9b\xe3\x83\xaf\xe3\x82\xa4\xe3\x83\x88"},
                      Conversion{"latin", u"caf\u00e9", "caf\xc3\xa9"},
                      Conversion{"surrogate pair", u"\U0001F4F7", "\xf0\x9f\x93\xb7"}));

// With length -1 the terminator is converted and counted too: three letters plus the terminator
// give 4 in each direction.
TEST_F(StringsTest, ATerminatedSourceIsConvertedWithItsTerminator) {
    char buffer[80];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"cam", -1, buffer, sizeof buffer, nullptr, nullptr),
              4);
    EXPECT_STREQ(buffer, "cam");
    char16_t wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "cam", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"cam");
}

// The buffer is pre-filled with '#' so the test can tell which bytes the failed call wrote.
TEST_F(StringsTest, ATooSmallBufferTakesTheWholeCharactersThatFitAndFails) {
    char buffer[6] = {'#', '#', '#', '#', '#', '#'};
    // "ab" then a three-byte character: five bytes fit, the terminator does not.
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"ab\u30db\u30db", -1, buffer, 6, nullptr, nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Although the call returns 0, the whole characters before the overflow stay in the buffer,
    // and no terminator follows them.
    EXPECT_EQ(std::string(buffer, 5), "ab\xe3\x83\x9b");
    EXPECT_EQ(buffer[5], '#') << "no partial character";

    char16_t wide[2];
    // Three units are needed and only two fit, so the wide direction fails with the same error.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(StringsTest, IllFormedTextBecomesReplacementCharactersUnlessRefused) {
    // A lone surrogate.
    char buffer[8];
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    // The lone surrogate becomes the three-byte replacement sequence, so three units give 1 + 3 +
    // 1 = 5 bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 3, buffer, sizeof buffer, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(buffer, 5), "a\xef\xbf\xbd"
                                      "b");
    // The same input with WC_ERR_INVALID_CHARS fails instead of substituting.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 3, buffer, sizeof buffer,
                                  nullptr, nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    // A stray continuation byte, an overlong form and a cut-off sequence.
    char16_t wide[16];
    const char bad[] = "a\x80"
                       "b\xc0\xaf"
                       "c\xe3\x83";
    // sizeof bad - 1 leaves out the array's own terminator, so exactly eight bytes are converted,
    // and each byte of the overlong form and of the cut-off sequence yields its own replacement,
    // giving eight units back.
    const int n = MultiByteToWideChar(CP_UTF8, 0, bad, sizeof bad - 1, wide, 16);
    EXPECT_EQ(std::u16string(wide, static_cast<std::size_t>(n)),
              u"a\ufffdb\ufffd\ufffdc\ufffd\ufffd");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad, sizeof bad - 1, wide, 16), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST_F(StringsTest, RefusesBadArguments) {
    char buffer[8];
    BOOL used = TRUE;
    struct Case {
        const char* what;
        UINT page;
        const char16_t* source;
        int length;
        const char* defaultChar;
        BOOL* usedDefault;
    };
    // Each row breaks one argument rule. A zero length counts as invalid rather than giving an
    // empty result, and for UTF-8 both the default character and the used-default flag must be
    // null.
    const Case cases[] = {
        {"unknown page", 932, u"a", 1, nullptr, nullptr},
        {"no source", CP_ACP, nullptr, 1, nullptr, nullptr},
        {"empty source", CP_ACP, u"a", 0, nullptr, nullptr},
        {"default character for UTF-8", CP_UTF8, u"a", 1, "?", nullptr},
        {"used flag for UTF-8", CP_UTF8, u"a", 1, nullptr, &used},
    };
    for (const Case& c : cases) {
        // Clearing the error first shows that ERROR_INVALID_PARAMETER was set by this very call.
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(c.page, 0, c.source, c.length, buffer, sizeof buffer,
                                      c.defaultChar, c.usedDefault),
                  0)
            << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
    }
    // The "ANSI" page takes a default character and never needs it.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 1, buffer, sizeof buffer, "?", &used), 1);
    EXPECT_FALSE(used);
}

} // namespace
