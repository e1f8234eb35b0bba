// The particle framework's library; its classes arrive with their own work.
namespace trackway::particles_detail {
int placeholder = 0;
}
