#pragma once

#include <functional>
#include <memory>
#include <vector>

class TForm1;
class TFormerge;
class TDataModule6;
class TForm4;
class TForm5;

// The five objects the application owns for the whole run: the start
// screen, the hidden learning window, the data module and the hidden
// settings and custom selection windows. They are created in that order,
// each into its global reference, and freed in the reverse order when the
// owner goes, every reference cleared. A creation that fails leaves its
// reference empty, frees what was made before it and passes the failure on.
class ProgramObjects {
  public:
    using Step = std::function<void()>;

    // One step per object, in the order of creation.
    static std::vector<Step> CreationSteps();

    explicit ProgramObjects(const std::vector<Step>& steps = CreationSteps());
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

  private:
    void TakeWhatTheReferencesName();
    void Free();

    // The objects made here, which the references may stop naming once a
    // fresh window replaces them; these are the ones freed at the end.
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TFormerge> formerge_;
    std::unique_ptr<TDataModule6> dataModule6_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
};
