#pragma once
// Start-up file copier: copies packaged data files into the writable folder. It transforms nothing.
#include <string>

class DataEncryption {
public:
    // Copies the packaged file to the same name in the writable folder. A packaged file that cannot
    // be read leaves an earlier copy as it was; returns whether a copy was written.
    bool copyData(const std::string& fileName) const;
    // copyData("res"), run at every start.
    void decodeData() const;
    void deleteData() const;
};
