// Drive C: a fresh temporary folder for the viewer's tests, files made and
// read on the host directly so a test sees exactly the bytes on the disk.
#pragma once

#include <gtest/gtest.h>

#include <string>

class ViewerFiles : public testing::Test {
  protected:
    std::string Dir;
    void SetUp() override;
    void TearDown() override;
    std::string host(const std::string &name) const { return Dir + "/" + name; }
    void put(const std::string &name, const std::string &bytes) const;
    std::string get(const std::string &name) const;
    bool exists(const std::string &name) const;
};

// "line 1\r\n" ... "line n\r\n" (ending given).
std::string numbered(int n, const std::string &ending = "\r\n");
