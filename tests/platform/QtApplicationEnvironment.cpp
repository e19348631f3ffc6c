/*
 * Creates the QApplication before the first test and deletes it after the last, unless one already
 * exists, which is then left alone.
 */
#include <QApplication>

#include <gtest/gtest.h>

// Every test of the platform layer runs with one QApplication (offscreen).
namespace {
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps references to these arguments, so they must outlive it.
        static int argc = 1;
        static char name[] = "test_platform";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) _app = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete _app;
        _app = nullptr;
    }

private:
    QApplication* _app = nullptr;
};

// GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
} // namespace
