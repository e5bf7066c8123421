// What the camera's driver answers on its device interface: control codes, command bytes,
// register numbers, notification kinds, and the registry places it keeps its settings in.
#pragma once

#include <cstdint>

namespace glimmercam {

// Device interface class of the camera: {4C2D7E91-3A6B-4F10-9E57-B81C04A3D26F}.
inline constexpr const char* kInterfaceClass = "{4c2d7e91-3a6b-4f10-9e57-b81c04a3d26f}";
// The driver's service name; its parameters key on the NT family lies below it.
inline constexpr const char* kServiceName = "Tessvid";

// Control codes: device type 0x22, buffered, any access.
constexpr std::uint32_t controlCode(std::uint32_t function) {
    return (0x22u << 16) | (function << 2);
}
inline constexpr std::uint32_t kIoctlRegisterEvent = controlCode(0x800);   // 0x222000
inline constexpr std::uint32_t kIoctlUnregisterEvent = controlCode(0x801); // 0x222004
inline constexpr std::uint32_t kIoctlEnableNotify = controlCode(0x802);    // 0x222008
inline constexpr std::uint32_t kIoctlReadNotify = controlCode(0x804);      // 0x222010
inline constexpr std::uint32_t kIoctlCommand1 = controlCode(0x808);        // 0x222020
inline constexpr std::uint32_t kIoctlCommand2 = controlCode(0x809);        // 0x222024
inline constexpr std::uint32_t kIoctlCommand3 = controlCode(0x80A);        // 0x222028

// Command bytes, the first input byte of a command request.
inline constexpr std::uint8_t kCmdWriteControl = 0x81;  // [0x81, control byte]
inline constexpr std::uint8_t kCmdReadControl = 0x82;   // [0x82]
inline constexpr std::uint8_t kCmdReadRegister = 0x8F;  // [0x8F, register]
inline constexpr std::uint8_t kCmdWriteRegister = 0x90; // [0x90, register, value]
inline constexpr std::uint8_t kCmdSetPower = 0x91;      // [0x91, power value]
inline constexpr std::uint8_t kCmdGetPower = 0x92;      // [0x92]
inline constexpr std::uint8_t kCmdGetDirection = 0x93;  // [0x93]

// Register numbers.
inline constexpr std::uint8_t kRegBrightness = 0;
inline constexpr std::uint8_t kRegContrast = 1;
inline constexpr std::uint8_t kRegHue = 2;
inline constexpr std::uint8_t kRegColor = 3;
inline constexpr std::uint8_t kRegSharpness = 4;
inline constexpr std::uint8_t kRegMode = 5; // white balance 0-1, exposure 2-3, picture 4-5, mute 6
inline constexpr std::uint8_t kRegAgcShutter = 6; // shutter 0-2, AGC 4-5
inline constexpr std::uint8_t kRegStatus = 7;     // shutdown 0, ready/default 1, position 2
inline constexpr std::uint8_t kRegRevision = 8;
inline constexpr std::uint8_t kRegRomVersion = 9;
inline constexpr std::uint8_t kRegCameraControl = 16;

// Register 7.
inline constexpr std::uint8_t kStatusShutdown = 0x01;
inline constexpr std::uint8_t kStatusReady = 0x02;   // as read
inline constexpr std::uint8_t kStatusDefault = 0x02; // as written
inline constexpr std::uint8_t kStatusPosition = 0x04;

// A register read that answers this means the camera cannot answer yet.
inline constexpr std::uint8_t kBusy = 255;

// Power status (command 0x92).
inline constexpr std::uint8_t kPowerOn = 0;      // powered and usable
inline constexpr std::uint8_t kPowerOff = 1;     // switched off (command 0x91 with 1, or cut)
inline constexpr std::uint8_t kPowerStandby = 2; // powered, sensor shut down on request

// Reply bytes of writes.
inline constexpr std::uint8_t kReplyDone = 0;
inline constexpr std::uint8_t kReplyNotReady = 1; // busy or off: try again
inline constexpr std::uint8_t kReplyRefused = 2;  // read-only register or unsupported value

// Notification kinds.
inline constexpr std::uint32_t kNotifyShutter = 0x2000060;
inline constexpr std::uint32_t kNotifyDirection = 0x2000070;

// The driver's parameters key under HKEY_LOCAL_MACHINE, by platform family.
inline constexpr const char* kParametersKey9x = "Software\\Orvo Corporation\\Tessvid\\";
inline constexpr const char* kParametersKeyNt =
    "System\\CurrentControlSet\\Services\\Tessvid\\Parameters\\";

// The running camera's control channel: a Unix socket in this folder of the platform root.
inline constexpr const char* kControlFolder = "glimmercam";
inline constexpr const char* kControlSocket = "control";

} // namespace glimmercam
