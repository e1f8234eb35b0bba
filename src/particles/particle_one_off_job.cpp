#include "particles/particle_one_off_job.h"

namespace trackway {

ParticleOneOffJob* ParticleOneOffJob::Records() {
  static ParticleOneOffJob records[kRecords];
  return records;
}

ParticleOneOffJob* ParticleOneOffJob::TakeFree() {
  ParticleOneOffJob* records = Records();
  for (int k = 0; k < kRecords; ++k) {
    std::atomic<bool>& busy = records[k].busy_;
    if (!busy.load(std::memory_order_relaxed) && !busy.exchange(true, std::memory_order_acquire))
      return &records[k];
  }
  return nullptr;
}

ParticleOneOffJob* ParticleOneOffJob::NewOwn() {
  auto* job = new ParticleOneOffJob();
  job->own_ = true;
  return job;
}

int ParticleOneOffJob::RecordsInUse() {
  const ParticleOneOffJob* records = Records();
  int n = 0;
  for (int k = 0; k < kRecords; ++k) n += records[k].busy_.load(std::memory_order_acquire) ? 1 : 0;
  return n;
}

void ParticleOneOffJob::Run() {
  // However the callable ends, it goes, then the record goes back to the set (or deletes itself): the last
  // thing the run does with the record.
  struct Done {
    ParticleOneOffJob& job;
    ~Done() {
      job.destroy_(job.storage_);
      if (job.own_)
        delete &job;
      else
        job.busy_.store(false, std::memory_order_release);
    }
  } done{*this};
  call_(storage_);
}

}  // namespace trackway
