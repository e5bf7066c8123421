// Ownership of the GLib and GIO objects the desktop bridge holds.
#pragma once

#include <gio/gio.h>
#include <memory>
#include <utility>

namespace platform::session {

// A deleter that drops one reference, so GObjectPtr works for any GObject type.
struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantRelease {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct GErrorRelease {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFreeRelease {
    void operator()(gpointer memory) const { g_free(memory); }
};

template <class T> using GObjectPtr = std::unique_ptr<T, GObjectRelease>;
using VariantPtr = std::unique_ptr<GVariant, GVariantRelease>;
using ErrorPtr = std::unique_ptr<GError, GErrorRelease>;
using GCharPtr = std::unique_ptr<gchar, GFreeRelease>;

// Receives a GError** and keeps what it points to.
class ErrorSlot {
  public:
    // GLib expects *out() to be null when it is passed, so a slot that already holds an error
    // should not be passed again.
    GError** out() { return &error_; }
    // The error moves to the ErrorPtr and the slot is left empty, so the destructor then frees
    // nothing.
    ErrorPtr take() { return ErrorPtr(std::exchange(error_, nullptr)); }
    // Never returns null, so the result can go straight into a %s format.
    const char* message() const { return error_ != nullptr ? error_->message : "no error"; }
    explicit operator bool() const { return error_ != nullptr; }
    ~ErrorSlot() {
        if (error_ != nullptr) {
            g_error_free(error_);
        }
    }

  private:
    GError* error_ = nullptr;
};

} // namespace platform::session
