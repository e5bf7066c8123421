#include "binding_fixture.h"

#include <array>

#include "platform/resources.h"

namespace bindingtest {

void registerBindingStrings() {
    static const std::array<platform::resources::StringEntry, 3> kStrings = {{
        {118, "Software\\Orvo Corporation\\Shared Info\\Shared DLLs"},
        {119, "Turnix.dll"},
        {120, "Tessvid.dll"},
    }};
    platform::resources::registerStrings(nullptr, platform::resources::kEnglish, kStrings);
    platform::resources::registerStrings(nullptr, platform::resources::kJapanese, kStrings);
}

void storeLibraryValue(DWORD type, const std::string& data, const char* valueName) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedLibrariesKey, 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, valueName, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void BindingTest::bind(const std::string& path) {
    storeLibraryPath(path);
    ASSERT_TRUE(library.BindLibrary());
    ASSERT_NE(library.module(), nullptr);
}

faketessvid::State& BindingTest::fake() {
    auto state = reinterpret_cast<faketessvid::StateFn>(
        GetProcAddress(library.module(), "FakeTessvid_State"));
    if (state == nullptr)
        throw std::runtime_error("no stand-in library is bound");
    return *state();
}

} // namespace bindingtest
